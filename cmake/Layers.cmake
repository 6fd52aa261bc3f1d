# The layers of the program, each a library of its own, and the only place they are written down.
#
# A row: the layer, the folders it is built from, and the layers below it whose headers it includes
# (and so everything those stand on). A layer compiles against an include root of its own, made
# here, that links just its folders and those of every layer below it, so that
#     #include "platform/gles/Gl.h"
# in a layer that may not see the renderer's backend fails with "No such file or directory": the
# wrong way does not build, whoever forgets. Programs, tests and benchmarks sit on top of it all and
# see the whole tree.
#
# A source belongs to the first row that lists its folder and, where the row names files (after
# "files:"), is one of them; so a row that takes a few files of a folder comes before the row that
# takes the rest.
set(DESKFORGE_LAYERS
    # The engine.
    "store       | platform/store                  |"
    # The outside world's services are what a Process owns, so they stand with it.
    "core        | platform/core platform/services | store"
    "physics     | platform/physics                | core"
    # The pointer's press falls through the UI onto the colliders.
    "ui          | platform/ui                     | physics"
    "render      | platform/render                 | core"
    "audio       | platform/audio                  | core"
    "animation   | platform/animation              | core"
    "navigation  | platform/navigation             | physics"
    "headless    | platform/headless               | core"
    "fake        | platform/fake                   | audio headless"
    # The backends.
    "posix       | platform/posix                  | core"
    "sqlite      | platform/sqlite                 | core"
    "stb         | platform/stb                    | ui"
    "web         | platform/web                    | ui"
    "gles        | platform/gles                   | physics render ui"
    "glfw        | platform/glfw                   | ui"
    "openal      | platform/openal                 | audio"
    # The game: its subsystems use one another both ways, so they are one layer.
    "game        | state simulation office staff ui behaviour camera shell ads comforts scenes | physics ui render audio animation navigation"
    # The program: the windowed game's parts first, for the rule above.
    "app_desktop | app | app gles glfw openal | files: WindowedGame RenderTotals RenderQuality"
    "app         | app | game headless posix sqlite web stb")

# What the layers' tests try: a layer, a header, and whether the layer's root must not find it
# ("missing") or must ("found": the same command finds what the layer may include, so a probe that
# fails for any other reason shows).
set(DESKFORGE_LAYER_PROBES
    "core|platform/ui/Ui.h|missing"
    "core|platform/physics/Physics.h|missing"
    "core|platform/render/Mesh.h|missing"
    "core|platform/store/PreferenceStore.h|found"
    "render|platform/ui/Ui.h|missing"
    "audio|platform/openal/OpenAlSoundDevice.h|missing"
    "sqlite|platform/web/StoreJournal.h|missing"
    "physics|state/GlobalValues.h|missing"
    "game|platform/gles/Gl.h|missing"
    "game|app/Console.h|missing"
    "game|platform/render/Mesh.h|found")

# The layers the headless program does without: they need a display or a sound card.
set(DESKFORGE_DESKTOP_LAYERS gles glfw openal app_desktop)

# Splits the rows into DF_LAYER_<name>_FOLDERS, _DEPS, _FILES and DF_LAYER_NAMES.
function(df_read_layers)
    set(names "")
    foreach(row ${DESKFORGE_LAYERS})
        string(REPLACE "|" ";" cells "${row}")
        list(LENGTH cells count)
        list(GET cells 0 name)
        list(GET cells 1 folders)
        string(STRIP "${name}" name)
        separate_arguments(folders UNIX_COMMAND "${folders}")
        set(deps "")
        set(files "")
        if(count GREATER 2)
            list(GET cells 2 deps)
            separate_arguments(deps UNIX_COMMAND "${deps}")
        endif()
        if(count GREATER 3)
            list(GET cells 3 extra)
            string(STRIP "${extra}" extra)
            if(extra MATCHES "^files:(.*)$")
                separate_arguments(files UNIX_COMMAND "${CMAKE_MATCH_1}")
            endif()
        endif()
        list(APPEND names ${name})
        set(DF_LAYER_${name}_FOLDERS ${folders} PARENT_SCOPE)
        set(DF_LAYER_${name}_DEPS ${deps} PARENT_SCOPE)
        set(DF_LAYER_${name}_FILES ${files} PARENT_SCOPE)
    endforeach()
    set(DF_LAYER_NAMES ${names} PARENT_SCOPE)
endfunction()

# The layers `name` stands on, itself included, following the rows' dependencies down.
function(df_layer_closure name out)
    set(seen "")
    set(open ${name})
    while(open)
        list(POP_FRONT open next)
        if(next IN_LIST seen)
            continue()
        endif()
        if(NOT DEFINED DF_LAYER_${next}_FOLDERS)
            message(FATAL_ERROR "The layers name '${next}', which no row defines")
        endif()
        list(APPEND seen ${next})
        list(APPEND open ${DF_LAYER_${next}_DEPS})
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Arrows point down only: no layer stands on one that stands on it. And every folder of the engine
# has a row, or its sources would be built nowhere.
function(df_check_layers)
    set(listed "")
    foreach(name ${DF_LAYER_NAMES})
        list(APPEND listed ${DF_LAYER_${name}_FOLDERS})
        foreach(dep ${DF_LAYER_${name}_DEPS})
            df_layer_closure(${dep} below)
            if(name IN_LIST below)
                message(FATAL_ERROR "The layers ${name} and ${dep} stand on each other (cmake/Layers.cmake)")
            endif()
        endforeach()
    endforeach()
    file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/*)
    foreach(folder ${folders})
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} AND NOT folder IN_LIST listed)
            message(FATAL_ERROR "${folder} is in no layer's row of cmake/Layers.cmake")
        endif()
    endforeach()
endfunction()

# The folder a layer compiles against: links to its own folders and those of the layers it may see.
function(df_layer_root name out)
    df_layer_closure(${name} below)
    set(root "${CMAKE_BINARY_DIR}/layers/${name}")
    file(REMOVE_RECURSE "${root}")
    set(seen_folders "")
    foreach(layer ${below})
        foreach(folder ${DF_LAYER_${layer}_FOLDERS})
            if(folder IN_LIST seen_folders)
                continue()
            endif()
            list(APPEND seen_folders ${folder})
            get_filename_component(parent "${root}/${folder}" DIRECTORY)
            file(MAKE_DIRECTORY "${parent}")
            file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
        endforeach()
    endforeach()
    set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Builds a library per layer from the sources that pass `keep` (a function that filters a list
# variable in place: the platform's choice of sources). The layers' libraries are named
# deskforge_<layer>; DESKFORGE_LAYER_TARGETS lists those made, leaving out layers with no sources
# on this platform (their dependents link without them).
function(df_add_layers keep)
    df_read_layers()
    df_check_layers()
    set(taken "")
    set(made "")
    foreach(name ${DF_LAYER_NAMES})
        set(sources "")
        foreach(folder ${DF_LAYER_${name}_FOLDERS})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
            list(APPEND sources ${found})
        endforeach()
        if(DF_LAYER_${name}_FILES)
            string(JOIN "|" named ${DF_LAYER_${name}_FILES})
            list(FILTER sources INCLUDE REGEX "/(${named})\\.cpp$")
        endif()
        if(taken)
            list(REMOVE_ITEM sources ${taken})
        endif()
        list(APPEND taken ${sources})
        cmake_language(CALL ${keep} sources)
        if(name STREQUAL "ui")
            list(APPEND sources ${UI_FONT_SOURCE})
        endif()
        df_layer_root(${name} root)
        set(DF_LAYER_${name}_ROOT "${root}" PARENT_SCOPE)
        if(NOT sources)
            continue()
        endif()
        add_library(df_${name} STATIC ${sources})
        target_include_directories(df_${name} PRIVATE "${root}")
        target_compile_options(df_${name} PRIVATE ${DESKFORGE_WARNINGS})
        list(APPEND made ${name})
    endforeach()
    foreach(name ${made})
        foreach(dep ${DF_LAYER_${name}_DEPS})
            if(dep IN_LIST made)
                target_link_libraries(df_${name} PUBLIC df_${dep})
            endif()
        endforeach()
    endforeach()
    list(TRANSFORM made PREPEND df_ OUTPUT_VARIABLE targets)
    set(DESKFORGE_LAYER_TARGETS ${targets} PARENT_SCOPE)
endfunction()

# An include a layer must not make: the compiler, given only the layer's root, must not find it.
# `expect` is "missing" or "found" (the latter keeps the check honest: the same command does find
# what the layer may include).
function(df_layer_include_test layer header expect)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${header}")
        message(FATAL_ERROR "The layers' probe names ${header}, which is not there")
    endif()
    string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
    set(probe "${CMAKE_BINARY_DIR}/layers/probes/${id}.cpp")
    file(WRITE "${probe}" "#include \"${header}\"\n")
    add_test(NAME layers.${layer}.${expect}.${header}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${DF_LAYER_${layer}_ROOT} ${probe})
    if(expect STREQUAL "missing")
        # g++: "fatal error: platform/ui/Ui.h: No such file or directory"; clang: "'...' file not found".
        string(REGEX REPLACE "([.+])" "\\\\\\1" quoted "${header}")
        set_tests_properties(layers.${layer}.${expect}.${header} PROPERTIES
            PASS_REGULAR_EXPRESSION "${quoted}: No such file or directory|'${quoted}' file not found")
    endif()
endfunction()

function(df_layer_include_tests)
    foreach(probe ${DESKFORGE_LAYER_PROBES})
        string(REPLACE "|" ";" probe "${probe}")
        df_layer_include_test(${probe})
    endforeach()
endfunction()
