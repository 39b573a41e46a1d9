# Fails when a header of one operating system (POSIX or Windows) is included
# in the program's sources outside src/base/Plataforma.cpp, the one file that
# speaks to the system directly: everything else must build on both.
#
#   cmake -DRAIZ=<source folder> -P tests/plataforma/aislada.cmake
if(NOT RAIZ)
  message(FATAL_ERROR "falta -DRAIZ=<carpeta de las fuentes>")
endif()

set(permitido "src/base/Plataforma.cpp")
set(sistema "unistd|pwd|grp|fcntl|dlfcn|termios|signal|poll|netdb|dirent|spawn|syslog|pthread|sched|semaphore|strings|libgen|glob|utime|[Ww]indows|io|direct|process|winsock2?|ws2tcpip|shlobj|psapi")
set(patron "^[ \t]*#[ \t]*include[ \t]*[<\"]((${sistema})|(sys|netinet|arpa)/[A-Za-z0-9_/]+)\\.h[>\"]")

set(fallas "")
foreach(carpeta src app demo bench)
  file(GLOB_RECURSE fuentes RELATIVE "${RAIZ}" "${RAIZ}/${carpeta}/*.cpp" "${RAIZ}/${carpeta}/*.h"
       "${RAIZ}/${carpeta}/*.hpp" "${RAIZ}/${carpeta}/*.cc" "${RAIZ}/${carpeta}/*.c")
  foreach(fuente IN LISTS fuentes)
    if(fuente STREQUAL permitido)
      continue()
    endif()
    file(STRINGS "${RAIZ}/${fuente}" lineas REGEX "${patron}")
    foreach(linea IN LISTS lineas)
      string(STRIP "${linea}" linea)
      list(APPEND fallas "${fuente}: ${linea}")
    endforeach()
  endforeach()
endforeach()

if(fallas)
  list(JOIN fallas "\n  " texto)
  message(FATAL_ERROR "Cabeceras del sistema fuera de ${permitido} (llévese la llamada allí):\n  ${texto}")
endif()
message(STATUS "Ninguna cabecera del sistema fuera de ${permitido}.")
