# A data folder that cannot be written: the company saved there still shows, standard error says
# that nothing will be saved, the home screen says so too, and the folder is left as it was.
#
#   cmake -DGAME=path/to/deskforge -DWORK=scratch/dir -P readonly_data_dir.cmake

cmake_minimum_required(VERSION 3.25)
# The super-user writes anywhere: the game runs as nobody would run it. Nobody must reach both the
# folder and the game, which a checkout under a private folder (a home, a mktemp -d) hides, so
# then both live in a scratch folder of the test's own under /tmp.
set(as_user "")
set(scratch "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    set(as_user setpriv --reuid=65534 --regid=65534 --clear-groups)
    execute_process(COMMAND mktemp -d /tmp/deskforge-readonly-XXXXXX OUTPUT_VARIABLE scratch
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message("SKIPPED: no scratch folder under /tmp for the nobody user")
        return()
    endif()
    file(CHMOD "${scratch}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    file(COPY_FILE "${GAME}" "${scratch}/deskforge")
    set(GAME "${scratch}/deskforge")
    set(WORK "${scratch}/work")
    execute_process(COMMAND ${as_user} "${GAME}" --help OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE runs)
    if(NOT runs EQUAL 0)
        file(REMOVE_RECURSE "${scratch}")
        message("SKIPPED: the nobody user cannot run the game from /tmp (exit ${runs})")
        return()
    endif()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/make.txt" "set int Revenue 4321\nset int Level 1\nset string Project_Ids: 3,\n")
execute_process(
    COMMAND "${GAME}" --headless --data-dir data --script make.txt
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code TIMEOUT 60)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "could not make the company: exit ${code}")
endif()
file(GLOB saved RELATIVE "${WORK}/data" "${WORK}/data/*")
file(SHA256 "${WORK}/data/prefs.sqlite" before)

file(WRITE "${WORK}/look.txt" "toast\nget int Revenue\nclick StartBusiness\nscene\ntext NoofPrjectstext\n")
file(CHMOD "${WORK}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
file(CHMOD "${WORK}/data" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)
execute_process(
    COMMAND ${as_user} "${GAME}" --headless --data-dir data --script look.txt
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
file(CHMOD "${WORK}/data" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(want "shown Progress cannot be saved: changes last only until the game closes\n4321\nOffice2\n1\n")
if(NOT code EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "exit ${code}, standard output:\n${out}\nwanted:\n${want}\nstandard error:\n${err}")
endif()
if(NOT err MATCHES "^deskforge: nothing will be saved this run: [^\n]*read-only[^\n]*\n$")
    message(FATAL_ERROR "standard error does not say that nothing will be saved:\n${err}")
endif()
file(GLOB left RELATIVE "${WORK}/data" "${WORK}/data/*")
file(SHA256 "${WORK}/data/prefs.sqlite" after)
if(NOT left STREQUAL saved OR NOT after STREQUAL before)
    message(FATAL_ERROR "the read-only folder was changed: ${saved} -> ${left}")
endif()
# A failing check above leaves the scratch folder for a look at what went wrong.
if(scratch)
    file(REMOVE_RECURSE "${scratch}")
endif()
