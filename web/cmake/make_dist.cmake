# Assembles the static site: the game's script, WebAssembly and data package (what the menu
# needs), the content packs that follow it (<name>.pack: the sounds, each level), and
# index.html with the style and boot script inlined (the loader shows before anything else
# arrives) and each file's size and checksum (so a new build is never mixed with a cached old
# one). Beside each file go its brotli and gzip copies (.br, .gz) for hosts that serve them.
#   cmake -DBUILD_DIR=<folder of fixbench.js> -DWEB_DIR=<web sources> -DOUT=<dist>
#         [-DPACKS_DIR=<folder of the packs, else BUILD_DIR>] [-DNODE=<node>] -P make_dist.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WEB_DIR OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_dist.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED PACKS_DIR)
  set(PACKS_DIR ${BUILD_DIR})
endif()

file(GLOB packs RELATIVE ${PACKS_DIR} ${PACKS_DIR}/*.pack)
list(SORT packs)
set(game_files fixbench.js fixbench.wasm fixbench.data)
file(MAKE_DIRECTORY ${OUT})
# Only what this script writes is cleared, so a folder given by mistake loses nothing else.
file(GLOB old_packs RELATIVE ${OUT} ${OUT}/*.pack ${OUT}/*.pack.br ${OUT}/*.pack.gz)
foreach(name index.html ${game_files} ${old_packs})
  file(REMOVE ${OUT}/${name} ${OUT}/${name}.br ${OUT}/${name}.gz)
endforeach()
foreach(name ${packs})
  file(COPY_FILE ${PACKS_DIR}/${name} ${OUT}/${name})
endforeach()

# Emscripten's file packager stamps the script with a random package id, used only by a cache
# the game does not use; one made from the data's digest keeps two builds of one commit alike.
file(GLOB packages ${BUILD_DIR}/*.data)
set(digests "")
foreach(package ${packages})
  file(MD5 ${package} digest)
  string(APPEND digests ${digest})
endforeach()
string(MD5 package_id "${digests}")
string(REGEX REPLACE "^(........)(....)(....)(....)(............)$" "\\1-\\2-\\3-\\4-\\5" package_id
       ${package_id})

set(files_json "{")
set(separator "")
foreach(name ${game_files} ${packs})
  if(NOT EXISTS ${OUT}/${name})
    if(NOT EXISTS ${BUILD_DIR}/${name})
      message(FATAL_ERROR "make_dist.cmake: ${BUILD_DIR}/${name} is missing")
    endif()
    if(name MATCHES "\\.js$")
      file(READ ${BUILD_DIR}/${name} script)
      string(REGEX REPLACE "(package_uuid\"?: ?\")[0-9a-f-]+\"" "\\1${package_id}\"" script
             "${script}")
      file(WRITE ${OUT}/${name} "${script}")
    else()
      file(COPY_FILE ${BUILD_DIR}/${name} ${OUT}/${name})
    endif()
  endif()
  file(SIZE ${OUT}/${name} size)
  file(MD5 ${OUT}/${name} md5)
  string(SUBSTRING ${md5} 0 12 version)
  # The whole file's SHA-256: the service worker checks each kept copy against it, and the
  # page's script tag carries it (Subresource Integrity), so a damaged copy is never run.
  file(SHA256 ${OUT}/${name} digest)
  string(APPEND files_json
    "${separator}\"${name}\":{\"size\":${size},\"v\":\"${version}\",\"sha256\":\"${digest}\"}")
  set(separator ",")
endforeach()
string(APPEND files_json "}")

# A SHA-256 in hexadecimal as Content-Security-Policy wants it: base64.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(text "")
  string(LENGTH "${hex}" length)  # 64: ten groups of three bytes, then two bytes
  set(at 0)
  while(at LESS length)
    math(EXPR left "${length} - ${at}")
    if(left GREATER_EQUAL 6)
      set(take 6)
    else()
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${at} ${take} group)
    math(EXPR pad "6 - ${take}")
    string(REPEAT "0" ${pad} zeros)
    math(EXPR value "0x${group}${zeros}" OUTPUT_FORMAT DECIMAL)
    math(EXPR chars "${take} * 2 / 3 + 1")  # 6 hex digits: 4 characters; 4: 3
    if(take EQUAL 6)
      set(chars 4)
    endif()
    foreach(shift 18 12 6 0)
      if(chars GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 char)
        string(APPEND text "${char}")
        math(EXPR chars "${chars} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
    math(EXPR at "${at} + ${take}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${WEB_DIR}/index.html page)
file(READ ${WEB_DIR}/style.css style)
file(READ ${WEB_DIR}/boot.js boot)
foreach(marker "/*fixbench:style.css*/" "/*fixbench:boot.js*/" "/*fixbench:files*/")
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "make_dist.cmake: index.html lacks ${marker}")
  endif()
endforeach()
string(REPLACE "/*fixbench:style.css*/" "${style}" page "${page}")
string(REPLACE "/*fixbench:files*/" "${files_json}" page "${page}")
string(REPLACE "/*fixbench:boot.js*/" "${boot}" page "${page}")

# The page's Content-Security-Policy: scripts and styles only from this site, or inline where
# their hash is named (the boot script and the style, written into the page above); the
# game's WebAssembly may be compiled; nothing is fetched from, sent to or framed by another
# site. web/serve.mjs sends the same policy as a header.
string(SHA256 boot_hash "${boot}")
string(SHA256 style_hash "${style}")
hex_to_base64(${boot_hash} boot_b64)
hex_to_base64(${style_hash} style_b64)
set(csp "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-${boot_b64}'; \
style-src 'self' 'sha256-${style_b64}'; img-src 'self' data: blob:; connect-src 'self'; \
worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'")
string(FIND "${page}" "/*fixbench:csp*/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "make_dist.cmake: index.html lacks /*fixbench:csp*/")
endif()
string(REPLACE "/*fixbench:csp*/" "${csp}" page "${page}")

# The tab's icon: the window icon's picture, carried inside the page as a data address, so it
# travels with the page, costs no request and is there offline.
file(READ ${WEB_DIR}/../apps/desktop/icon.svg tab_icon)
string(REGEX REPLACE "<!--[^>]*-->" "" tab_icon "${tab_icon}")
string(REGEX REPLACE "[ \t\r\n]+" " " tab_icon "${tab_icon}")
string(REPLACE "> <" "><" tab_icon "${tab_icon}")
string(STRIP "${tab_icon}" tab_icon)
string(REPLACE "\"" "'" tab_icon "${tab_icon}")
string(REPLACE "%" "%25" tab_icon "${tab_icon}")
string(REPLACE "#" "%23" tab_icon "${tab_icon}")
string(REPLACE "<" "%3C" tab_icon "${tab_icon}")
string(REPLACE ">" "%3E" tab_icon "${tab_icon}")
string(FIND "${page}" "/*fixbench:tab-icon*/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "make_dist.cmake: index.html lacks /*fixbench:tab-icon*/")
endif()
string(REPLACE "/*fixbench:tab-icon*/" "data:image/svg+xml,${tab_icon}" page "${page}")
file(WRITE ${OUT}/index.html "${page}")
include(${CMAKE_CURRENT_LIST_DIR}/make_app_files.cmake)

# The licence and the notices of what the build carries (nlohmann-json, stb, the DejaVu glyphs,
# emscripten's runtime): in a folder of their own, which the page never downloads.
file(REMOVE_RECURSE ${OUT}/licences)
file(MAKE_DIRECTORY ${OUT}/licences)
file(COPY_FILE ${WEB_DIR}/../LICENSE ${OUT}/licences/LICENSE.txt)
file(COPY_FILE ${WEB_DIR}/../THIRD-PARTY-NOTICES.md ${OUT}/licences/THIRD-PARTY-NOTICES.md)
message(STATUS "Web build in ${OUT}")

# The precompressed copies, last: the worker's script and the page are final only now.
if(NOT DEFINED NODE)
  find_program(NODE node)
endif()
if(NODE)
  set(compressed index.html service-worker.js manifest.webmanifest ${game_files} ${packs})
  list(TRANSFORM compressed PREPEND ${OUT}/)
  execute_process(COMMAND ${NODE} ${WEB_DIR}/cmake/precompress.mjs ${compressed}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "make_dist.cmake: precompress.mjs failed")
  endif()
else()
  message(STATUS "No node: the site has no precompressed copies")
endif()
