# A build that fetches its catalogue from hosts beyond this machine starts
# what that catalogue announces: without a release key anyone on the path to
# a mirror could hand it a program. Loopback builds (the tests, the demo)
# may stay unkeyed.
function(tavrin_require_release_key mirrors key unsigned)
  set(remote "")
  foreach(mirror ${mirrors})
    if(NOT mirror MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://(127\\.0\\.0\\.1|localhost|\\[::1\\])(:[0-9]+)?(/|$)")
      list(APPEND remote "${mirror}")
    endif()
  endforeach()
  if(NOT remote OR key)
    return()
  endif()
  if(unsigned)
    message(WARNING "TAVRIN_UNSIGNED is ON: this build starts any update its mirrors announce, unchecked.")
    return()
  endif()
  string(REPLACE ";" " " remote_text "${remote}")
  message(FATAL_ERROR
    "TAVRIN_MIRRORS names hosts beyond this machine (${remote_text}) but no TAVRIN_RELEASE_KEY.\n"
    "Make a release key once (keep private.pem off the mirrors and out of the repository):\n"
    "  openssl ecparam -name prime256v1 -genkey -noout -out private.pem\n"
    "  openssl ec -in private.pem -pubout -out public.pem\n"
    "and configure with -DTAVRIN_RELEASE_KEY=path/to/public.pem (README, \"A signed release\").\n"
    "To build without a key on purpose, add -DTAVRIN_UNSIGNED=ON.")
endfunction()
