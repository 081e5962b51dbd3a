# The WebAssembly build (emcmake): the same engine and game for a browser tab and, for the tests,
# for node, from one build directory. Both executables share every object but the engine's
# platform files for their host, so the game is compiled once. Libraries come from the prefix
# scripts/web/libs.sh builds.

# Debian's emcc finds its JavaScript tools (acorn) only through NODE_PATH, also when the build is
# run without the script that configured it.
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
# SDL2_image reads PNG with its bundled stb code, yet its package file still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
set(UPSWING_ENGINE_LIBS SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
  SDL2_image::SDL2_image-static SDL2::SDL2 box2d::box2d)

# The game catches exceptions in a few places; the toolchain turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# What this C++ library lacks (<coroutine>, floating-point <charconv>).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/platform/web/compat)

enable_testing()  # the tests are added with the executables (upswing_web_executable)
set(web_platform ${CMAKE_SOURCE_DIR}/engine/platform)
set(UPSWING_NODE_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where the node build finds the game's fonts")

# One host's platform files, with the directory its fonts are read from and its way to the
# leaderboard server.
function(upswing_web_host name host_source font_dir transport_source)
  add_library(${name} OBJECT ${web_platform}/${host_source} ${web_platform}/fontdir/FontFiles.cpp
    ${web_platform}/${transport_source})
  target_compile_definitions(${name} PRIVATE "UPSWING_FONT_DIR=\"${font_dir}\"")
  target_link_libraries(${name} PRIVATE upswing_engine ${UPSWING_ENGINE_LIBS})
endfunction()

# SDL's audio expects these library functions from a newer emscripten. Passed in a file: the '$'
# in their names would not survive the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(web_library_funcs "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json")

# The browser's page from `target` (its sources, linked with the game), and its twin for node,
# `upswing_node` (build/.../node/upswing.js), which the tests run; both once the game exists (see
# the end of CMakeLists.txt).
function(upswing_web_executable target)
  get_target_property(app_sources ${target} SOURCES)

  # The page and what it loads, and nothing else of the build, in the directory that is served.
  upswing_web_host(upswing_host_browser browser/BrowserHost.cpp /fonts browser/FetchTransport.cpp)
  target_link_libraries(${target} PRIVATE upswing_host_browser)
  set(UPSWING_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is written")
  # emcc writes here; the site script lays the site out from it (upswing_site, below).
  set(page_dir ${CMAKE_BINARY_DIR}/page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir})
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  add_custom_command(OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf
    # Debian's python, which has the fonttools package.
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py ${CMAKE_SOURCE_DIR} ${fonts}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py ${ENGINE_SOURCES} ${GAME_SOURCES}
    COMMENT "Subsetting the fonts to the glyphs the game draws")
  add_custom_target(upswing_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
  add_dependencies(${target} upswing_fonts)
  set(host_js ${web_platform}/browser/browser-host.js ${web_platform}/browser/browser-device.js)
  list(TRANSFORM host_js PREPEND "SHELL:--pre-js " OUTPUT_VARIABLE pre_js)
  # SDL's renderer uses no WebGL extension, and turning on every one the browser offers was about a
  # third of the start-up before the first frame (each is a call into the GPU process).
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    ${pre_js} "SHELL:--preload-file ${fonts}@/fonts"
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_upswing_back\",\"_upswing_network\",\"_upswing_context_restored\",\"_upswing_touch_targets\",\"_upswing_pause\",\"_upswing_touch_cancel\",\"_upswing_fetch_done\",\"_upswing_text\",\"_upswing_text_submit\",\"_upswing_share_done\",\"_malloc\",\"_free\"]"
    ${web_library_funcs})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${host_js})
  # The site: the page, its worker, manifest and icons, the game's files under hashed names, and
  # their precompressed copies.
  file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set(UPSWING_SITE_EXTRA "" CACHE STRING "Files copied into the site as they are")
  # What is compiled into the page comes with its licences.
  set(site_files ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD_PARTY.md ${UPSWING_SITE_EXTRA})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web/site.py ${page_dir} ${CMAKE_SOURCE_DIR}/web
      ${UPSWING_SITE_DIR} ${site_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
    DEPENDS ${target} ${page_dir}/upswing.js ${CMAKE_SOURCE_DIR}/scripts/web/site.py ${web_sources}
      ${site_files}
    COMMENT "Laying out the site in ${UPSWING_SITE_DIR}")
  add_custom_target(upswing_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
  # The page played by touch in headless Chromium (puppeteer-core from scripts/web/deps.sh).
  # Each browser test is served and run by page_test.sh: page_test.sh SITE_DIR OUT_DIR TEST.mjs.
  set(page_test bash ${CMAKE_SOURCE_DIR}/tests/web/page_test.sh)
  add_test(NAME web.browser COMMAND ${page_test} ${UPSWING_SITE_DIR} ${CMAKE_BINARY_DIR}/browser-test
    browser_test.mjs)
  # What a phone takes for granted (sound, hiding, a lost context, loading, installing, off line).
  add_test(NAME web.phone COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/phone_test.sh
    ${page_dir} ${CMAKE_SOURCE_DIR}/web ${UPSWING_SITE_DIR} ${CMAKE_BINARY_DIR}/phone-test)
  # Touch targets and type measured on phone and laptop screens, upright and sideways.
  add_test(NAME web.touch_targets COMMAND ${page_test} ${UPSWING_SITE_DIR} ${CMAKE_BINARY_DIR}/touch-targets
    touch_targets_test.mjs)
  # What the page keeps in IndexedDB, across tabs, closes and failing storage.
  add_test(NAME web.storage COMMAND ${page_test} ${UPSWING_SITE_DIR} ${CMAKE_BINARY_DIR}/storage-test
    storage_test.mjs)
  set_tests_properties(web.browser web.phone web.touch_targets web.storage PROPERTIES LABELS browser)
  # The browser tests run side by side, but this one alone: it times the loading screen's first
  # paint and a catch's vibration, which another Chromium on a two-core machine delays.
  set_tests_properties(web.phone PROPERTIES RUN_SERIAL ON)

  # The headless game under node, for the tests.
  set(node_dir ${CMAKE_BINARY_DIR}/node)
  upswing_web_host(upswing_host_node process/ProcessHost.cpp ${UPSWING_NODE_FONT_DIR} nohttp/HttpTransport.cpp)
  add_executable(upswing_node ${app_sources})
  target_link_libraries(upswing_node PRIVATE upswing_game upswing_host_node)
  set_target_properties(upswing_node PROPERTIES OUTPUT_NAME upswing RUNTIME_OUTPUT_DIRECTORY ${node_dir})
  set(host_js ${web_platform}/process/node-host.js)
  target_link_options(upswing_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${host_js}" ${web_library_funcs})
  set_property(TARGET upswing_node APPEND PROPERTY LINK_DEPENDS ${host_js})
  # What the end-to-end scripts run as "the game".
  file(WRITE ${node_dir}/upswing-node
    "#!/bin/sh\nexec node --no-experimental-fetch \"${node_dir}/upswing.js\" \"$@\"\n")
  file(CHMOD ${node_dir}/upswing-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  # The desktop's end-to-end scripts, run on the node build; with the desktop game named, the
  # determinism script and same_trace.sh also check that both builds write the same traces.
  set(UPSWING_DESKTOP_GAME "" CACHE FILEPATH "The desktop build of the same code, to compare traces with")
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;UPSWING_WITHOUT_FONTCONFIG=1")
  set(node_tests)
  if(UPSWING_DESKTOP_GAME)
    list(APPEND env "UPSWING_REFERENCE_GAME=${UPSWING_DESKTOP_GAME}")
    add_test(NAME web.same_trace COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/same_trace.sh
      ${UPSWING_DESKTOP_GAME} ${node_dir}/upswing-node)
    list(APPEND node_tests web.same_trace)
    # A run played by touch in the page, replayed natively and under node.
    add_test(NAME web.replay COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/replay_test.sh
      ${UPSWING_SITE_DIR} ${UPSWING_DESKTOP_GAME} ${node_dir}/upswing-node ${CMAKE_BINARY_DIR}/replay-test)
    set_tests_properties(web.replay PROPERTIES LABELS browser ENVIRONMENT "${env}")
    # A run shared from the desktop game's result, played by the page at its link; the server is
    # the one built beside that game.
    get_filename_component(desktop_dir ${UPSWING_DESKTOP_GAME} DIRECTORY)
    if(EXISTS ${desktop_dir}/upswing-server)
      set(server ${desktop_dir}/upswing-server)
      add_test(NAME web.shared_run COMMAND ${page_test} --server ${server} ${UPSWING_SITE_DIR}
        ${CMAKE_BINARY_DIR}/shared-run-test shared_run_test.mjs ${UPSWING_DESKTOP_GAME})
      set_tests_properties(web.shared_run PROPERTIES LABELS browser ENVIRONMENT "${env}")
      # The page as the client of that server.
      add_test(NAME web.online COMMAND ${page_test} --server ${server} ${UPSWING_SITE_DIR}
        ${CMAKE_BINARY_DIR}/online-test online_test.mjs)
      set_tests_properties(web.online PROPERTIES LABELS browser)
    endif()
  endif()
  # The floating-point conversions the web toolchain lacks and the compat header supplies.
  add_executable(charconv_check ${CMAKE_SOURCE_DIR}/tests/web/charconv_check.cpp)
  set_target_properties(charconv_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${node_dir})
  target_link_options(charconv_check PRIVATE -sENVIRONMENT=node)
  add_test(NAME web.charconv COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/charconv_check.sh
    ${node_dir}/charconv_check.js)
  list(APPEND node_tests web.charconv)
  # These check what a desktop process meets outside the game: signals, a second process's lock,
  # permissions and special files, HOME and the working directory, a display, SDL's disk audio
  # driver. Node's file system layer has no locks, FIFOs or modes to test them with, and a
  # browser has none of those things; the desktop suites run them.
  set(process_only data_dir_default data_lock_unusable data_two_games data_unreadable no_display
    output_guard quit_mid_run quit_records_run sound_capture sound_away window_on_small_screen)
  list(APPEND env "UPSWING_NODE_BUILD=1")
  file(GLOB e2e_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
  foreach(script ${e2e_scripts})
    get_filename_component(name ${script} NAME_WE)
    if(name IN_LIST process_only)
      continue()
    endif()
    add_test(NAME node.e2e.${name} COMMAND bash ${script} ${node_dir}/upswing-node ${CMAKE_SOURCE_DIR})
    set_tests_properties(node.e2e.${name} PROPERTIES ENVIRONMENT "${env}")
    list(APPEND node_tests node.e2e.${name})
  endforeach()
  set_tests_properties(${node_tests} PROPERTIES LABELS node)
endfunction()
