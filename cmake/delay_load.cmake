# Windows looks for an imported DLL that is not one of its known DLLs in the
# program's own folder first, before any of the program's code runs, and so
# it does for the imports of the DLLs it loads (under Wine advapi32 imports
# version.dll, shell32 and comdlg32 import comctl32). So every DLL but
# kernel32 and msvcrt, which import nothing from beside the program, is
# linked delay-loaded: each is loaded at its first call, after WinMain has
# limited the search to the system folder. Every target links them by their
# usual names; a folder of delay-import libraries of those names, searched
# first, makes the link delay-loaded.
set(TAVRIN_DELAY_LOADED advapi32 bcrypt comctl32 comdlg32 crypt32 gdi32 ole32 oleaut32 shell32 user32 version
  winhttp winmm ws2_32)

function(tavrin_make_delay_libraries folder)
  file(MAKE_DIRECTORY ${folder})
  find_program(TAVRIN_NM NAMES ${TOOLCHAIN_PREFIX}-nm nm REQUIRED)
  find_program(TAVRIN_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool dlltool REQUIRED)
  foreach(dll ${TAVRIN_DELAY_LOADED})
    find_library(import_${dll} NAMES ${dll} NO_CACHE REQUIRED)
    # The functions the import library names (delay-loading cannot import data).
    execute_process(COMMAND ${TAVRIN_NM} ${import_${dll}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-f]+ T [A-Za-z_][A-Za-z0-9_@]*" functions "${symbols}")
    list(TRANSFORM functions REPLACE "^[0-9a-f]+ T " "")
    list(REMOVE_DUPLICATES functions)
    list(JOIN functions "\n" exports)
    set(def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    # Made again only when its functions change: a new library relinks everything.
    set(old_def "")
    if(EXISTS ${folder}/${dll}.def)
      file(READ ${folder}/${dll}.def old_def)
    endif()
    if(NOT def STREQUAL old_def OR NOT EXISTS ${folder}/lib${dll}.a)
      file(WRITE ${folder}/${dll}.def "${def}")
      execute_process(COMMAND ${TAVRIN_DLLTOOL} --input-def ${folder}/${dll}.def --dllname ${dll}.dll
          --output-delaylib ${folder}/lib${dll}.a
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND libraries ${folder}/lib${dll}.a)
  endforeach()
  set(TAVRIN_DELAY_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()
