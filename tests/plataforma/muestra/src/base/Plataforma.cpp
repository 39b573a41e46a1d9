// Sample for the check's own test: the one file allowed to include these.
#include <unistd.h>
#include <sys/stat.h>
