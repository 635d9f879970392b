# What makes the site an app a phone can install and play with no network: the web app
# manifest, its icons drawn from the window icon's picture, and the service worker that keeps
# this build's files. Included by make_dist.cmake once index.html is written; reads its OUT, WEB_DIR and
# files_json, and ICON when given (else the desktop window's icon).
set(app_files manifest.webmanifest service-worker.js icon-192.png icon-512.png)
foreach(name ${app_files})
  file(REMOVE ${OUT}/${name})
endforeach()

if(NOT DEFINED ICON)
  set(ICON ${WEB_DIR}/../apps/desktop/icon.svg)
endif()
find_program(FB_RSVG_CONVERT rsvg-convert)
if(NOT FB_RSVG_CONVERT)
  message(FATAL_ERROR "make_app_files.cmake: rsvg-convert is missing (librsvg2-bin)")
endif()

function(draw_icon svg size name)
  execute_process(
    COMMAND ${FB_RSVG_CONVERT} --width ${size} --height ${size} --output ${OUT}/${name} ${svg}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "make_app_files.cmake: rsvg-convert could not draw ${name} from ${svg}")
  endif()
endfunction()

# The window icon's picture on a full square of its blue, inside the middle 80 % that every
# launcher's shape (circle, squircle) keeps: one picture serves where the system shows icons
# whole, where it cuts them to a shape ("maskable"), and on iOS (which fills see-through
# corners with black). Two sizes only: the icons count in the download.
file(READ ${ICON} icon)
string(FIND "${icon}" "<g id=\"picture\">" picture_at)
string(FIND "${icon}" "</svg>" end_at REVERSE)
if(picture_at EQUAL -1 OR end_at EQUAL -1)
  message(FATAL_ERROR "make_app_files.cmake: ${ICON} has no <g id=\"picture\"> group")
endif()
math(EXPR picture_length "${end_at} - ${picture_at}")
string(SUBSTRING "${icon}" ${picture_at} ${picture_length} picture)
set(full_bleed ${OUT}/.icon-full-bleed.svg)
file(WRITE ${full_bleed}
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
  "<rect width=\"128\" height=\"128\" fill=\"#3d8be0\"/>"
  "<g transform=\"translate(64 64) scale(0.8) translate(-64 -64)\">${picture}</g></svg>\n")
draw_icon(${full_bleed} 192 icon-192.png)
draw_icon(${full_bleed} 512 icon-512.png)
file(REMOVE ${full_bleed})

file(COPY_FILE ${WEB_DIR}/manifest.webmanifest ${OUT}/manifest.webmanifest)

# The worker names this build (the page's checksum: it changes with any file it names) and
# the files it keeps, so every new build is a new worker script, which the browser installs.
file(MD5 ${OUT}/index.html page_md5)
string(SUBSTRING ${page_md5} 0 12 build)
file(READ ${WEB_DIR}/service-worker.js worker)
set(marker "/*fixbench:offline*/")
string(FIND "${worker}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "make_app_files.cmake: service-worker.js lacks ${marker}")
endif()
string(REPLACE "${marker}" "{\"build\":\"${build}\",\"files\":${files_json}}" worker "${worker}")
file(WRITE ${OUT}/service-worker.js "${worker}")
