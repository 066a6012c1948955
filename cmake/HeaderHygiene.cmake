# Run as a test (cmake -DROOT=<source dir> -P): no header of ours includes the whole nlohmann/json.hpp.
# It is the heaviest include there is, so a header that needs the type names uses nlohmann/json_fwd.hpp
# and leaves the full header to the .cpp files that use the values.
file(GLOB_RECURSE headers "${ROOT}/*.h")
set(offenders "")
foreach(header IN LISTS headers)
  if(header MATCHES "/build/")
    continue()
  endif()
  file(STRINGS "${header}" hits REGEX "#[ \t]*include[ \t]*[<\"]nlohmann/json\\.hpp[>\"]")
  if(hits)
    file(RELATIVE_PATH relative "${ROOT}" "${header}")
    list(APPEND offenders "${relative}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "These headers include nlohmann/json.hpp; include nlohmann/json_fwd.hpp there "
                      "and the full header in the .cpp file:\n  ${listed}")
endif()
