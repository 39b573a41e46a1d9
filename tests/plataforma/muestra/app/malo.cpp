// Sample for the check's own test: every include below must be reported.
#include <unistd.h>
  #  include "sys/resource.h"
#include <Windows.h>
// #include <pwd.h> (a comment, not an include: not reported)
#include <csignal>
