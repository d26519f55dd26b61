# Configures the project (configure only) with a mirror beyond this machine:
# without a key it must stop and say how to make one; with TAVRIN_UNSIGNED=ON
# it must configure and warn. Run with -DSOURCE, -DWORK, -DDEPS, -DTOOLCHAIN.
set(mirrors "https://mirror1.example/tavrin.txt;http://127.0.0.1:1/tavrin.txt;http://localhost/tavrin.txt")

function(configure folder result output)
  file(REMOVE_RECURSE ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${folder} -G Ninja
      -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DTAVRIN_DEPS=${DEPS} -DTAVRIN_TESTS=OFF
      "-DTAVRIN_MIRRORS=${mirrors}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# expect(text <condition words>...): stops with `text` unless the condition holds.
macro(expect text)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${text}")
  endif()
endmacro()

configure(${WORK}/unkeyed code out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
expect("an unkeyed build with a real mirror configured:\n${out}" NOT code EQUAL 0)
foreach(needed "https://mirror1.example/tavrin.txt" "openssl ecparam -name prime256v1 -genkey -noout -out private.pem"
    "openssl ec -in private.pem -pubout -out public.pem" "-DTAVRIN_RELEASE_KEY=" "A signed release" "-DTAVRIN_UNSIGNED=ON")
  string(FIND "${flat}" "${needed}" at)
  expect("the message lacks \"${needed}\":\n${out}" at GREATER -1)
endforeach()
string(FIND "${flat}" "127.0.0.1:1" at)
expect("a loopback mirror was named as remote:\n${out}" at EQUAL -1)

configure(${WORK}/unsigned code out -DTAVRIN_UNSIGNED=ON)
expect("TAVRIN_UNSIGNED=ON did not configure:\n${out}" code EQUAL 0)
string(FIND "${out}" "TAVRIN_UNSIGNED is ON" at)
expect("no warning for an unsigned build:\n${out}" at GREATER -1)
file(REMOVE_RECURSE ${WORK}/unkeyed ${WORK}/unsigned)
