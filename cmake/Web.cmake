# The web build (emscripten): the game's sources without the desktop backends, linked into a page in
# DESKFORGE_WEB_OUT (index.html, index.js, index.wasm), with what makes it an installable app beside
# it: the manifest, the icons, the service worker, and brotli and gzip copies for the server.

set(DESKFORGE_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")

# glm and stb are header-only; emscripten's sysroot does not search /usr/include, so lend it just those.
set(WEB_LENT_INCLUDES "${CMAKE_BINARY_DIR}/lent-include")
file(MAKE_DIRECTORY "${WEB_LENT_INCLUDES}")
file(CREATE_LINK /usr/include/glm "${WEB_LENT_INCLUDES}/glm" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${WEB_LENT_INCLUDES}/stb" SYMBOLIC)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${WEB_LENT_INCLUDES}")

# The browser has neither SQLite files nor processes to open links with; its own forms live in
# platform/web/. The headless and windowed programs' services are replaced by the page's.
function(web_core_sources var)
    set(sources ${${var}})
    list(FILTER sources EXCLUDE REGEX "/platform/sqlite/")
    list(FILTER sources EXCLUDE REGEX "/platform/posix/(PosixLinkOpener|LoggingShareSheet|FolderLock)\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "/platform/fake/")
    list(FILTER sources EXCLUDE REGEX "/app/(HeadlessServices|WindowedGame)\\.cpp$")
    # The page makes its WebGL2 context and reads the pointer itself; GLFW's port would size the canvas.
    list(FILTER sources EXCLUDE REGEX "/platform/glfw/")
    list(FILTER sources EXCLUDE REGEX "/platform/posix/LineReader\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "/app/(Web(Main|Icons)|main)\\.cpp$")
    set(${var} ${sources} PARENT_SCOPE)
endfunction()

function(web_page)
    add_executable(deskforge app/WebMain.cpp)
    target_compile_options(deskforge PRIVATE ${DESKFORGE_WARNINGS})
    target_link_libraries(deskforge PRIVATE deskforge_core)
    set(web "${CMAKE_SOURCE_DIR}/platform/web")
    set(shell "${web}/shell.html")
    set(finish "${CMAKE_SOURCE_DIR}/scripts/lib/finish-page.mjs")
    target_link_options(deskforge PRIVATE
        "--shell-file=${shell}"
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=33554432
        -sENVIRONMENT=web
        -sMIN_WEBGL_VERSION=2
        -sMAX_WEBGL_VERSION=2
        -sMINIFY_HTML=0  # Debian's emscripten cannot run its HTML minifier
        -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_deskforge_console,_deskforge_pointer,_deskforge_key,_deskforge_wheel,_deskforge_pinch,_deskforge_gesture,_deskforge_fullscreen,_deskforge_keys_released,_deskforge_focused_name
        -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,addRunDependency,removeRunDependency
        -lopenal)
    set_target_properties(deskforge PROPERTIES
        OUTPUT_NAME index SUFFIX ".html"
        RUNTIME_OUTPUT_DIRECTORY "${DESKFORGE_WEB_OUT}"
        LINK_DEPENDS "${shell};${web}/PageInput.js;${web}/PageLoader.js;${web}/sw.js;${web}/manifest.webmanifest;${finish}")

    # The home-screen icons are the game's own pictures, drawn by a small program of this build that
    # Node.js runs; then the page is named after its contents and compressed.
    add_executable(deskforge_icons app/WebIcons.cpp)
    target_compile_options(deskforge_icons PRIVATE ${DESKFORGE_WARNINGS})
    target_link_libraries(deskforge_icons PRIVATE deskforge_core)
    target_link_options(deskforge_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
        # Its loader would fetch() the wasm by path under a Node.js that has fetch: read it at once.
        -sWASM_ASYNC_COMPILATION=0)
    add_dependencies(deskforge deskforge_icons)
    find_program(DESKFORGE_NODE NAMES node nodejs REQUIRED)
    add_custom_command(TARGET deskforge POST_BUILD
        COMMAND "${DESKFORGE_NODE}" "$<TARGET_FILE:deskforge_icons>" "${DESKFORGE_WEB_OUT}"
        COMMAND "${DESKFORGE_NODE}" "${finish}" "${DESKFORGE_WEB_OUT}" "${web}"
        VERBATIM)
endfunction()
