# What the tests and the benchmarks run besides our own code: encoders and decoders that make and
# check songs, the tag reader that checks the tags we write, an X server with a screenshot tool,
# an input tool and a tray, a sound server for a paced ALSA device, and the libraries they link. Each is required: a missing one stops the
# configure step with its name and the Debian package that has it (all of them are in
# tools/packages.txt, which tools/setup.sh installs). A path given on the command line (-DLAME_PROGRAM=...) is checked
# the same way.

# Stops the configure step unless the cache variable `var` names an existing file (a program, a
# library, a font) or, with FOLDER, an existing folder. A wrong value is dropped from the cache, so
# that the next configure step searches again.
function(tav_require var what package)
  cmake_parse_arguments(R "FOLDER" "" "" ${ARGN})
  set(path "${${var}}")
  if(path AND EXISTS "${path}")
    if(R_FOLDER AND IS_DIRECTORY "${path}")
      return()
    elseif(NOT R_FOLDER AND NOT IS_DIRECTORY "${path}")
      return()
    endif()
  endif()
  unset(${var} CACHE)
  message(FATAL_ERROR
    "${what} was not found (${var}=${path}).\n"
    "Install the Debian package ${package} (tools/setup.sh installs every package of "
    "tools/packages.txt), or give its path with -D${var}=PATH.")
endfunction()

# Finds a program on the PATH into the cache variable `var`, or stops.
function(tav_require_program var name what package)
  find_program(${var} ${name} DOC "${what}")
  tav_require(${var} "${name} (${what})" ${package})
endfunction()

tav_require_program(LAME_PROGRAM lame "the MPEG layer III encoder that makes test songs" lame)
tav_require_program(TWOLAME_PROGRAM twolame "the MPEG layer II encoder that makes test songs" twolame)
tav_require_program(MPG123_PROGRAM mpg123 "the decoder that checks what the engine plays" mpg123)
tav_require_program(SOX_PROGRAM sox "the sound tool that makes test waves" sox)
tav_require_program(NM_PROGRAM nm "the symbol lister that checks what Tagloom.so exports" binutils)
tav_require_program(LOCALEDEF_PROGRAM localedef "the compiler of C library locales" libc-bin)
tav_require_program(XVFB_RUN_PROGRAM xvfb-run "the X server wrapper of the on-screen test" xvfb)
tav_require_program(XVFB_PROGRAM Xvfb "the virtual X server of the on-screen test" xvfb)
tav_require_program(XAUTH_PROGRAM xauth "the X authority tool that xvfb-run needs" xauth)
tav_require_program(IMPORT_PROGRAM import "ImageMagick's screenshot tool" imagemagick)
tav_require_program(KID3_CLI_PROGRAM kid3-cli "the second tag reader that checks the texts we write" kid3-cli)
tav_require_program(XDOTOOL_PROGRAM xdotool "the X input tool of the on-screen menu test" xdotool)
tav_require_program(TRAYER_PROGRAM trayer "the tray that the on-screen tray test puts the icon into" trayer)

# Debian's python3-mutagen is seen only by the system's own Python.
set(PYTHON3_PROGRAM /usr/bin/python3 CACHE FILEPATH "Python 3 that imports mutagen")
tav_require(PYTHON3_PROGRAM "Python 3" python3)
execute_process(COMMAND ${PYTHON3_PROGRAM} -c "import mutagen.id3; print('mutagen', mutagen.version_string)"
  RESULT_VARIABLE TAV_MUTAGEN_RESULT OUTPUT_VARIABLE TAV_MUTAGEN_VERSION ERROR_QUIET)
if(NOT TAV_MUTAGEN_RESULT EQUAL 0 OR NOT TAV_MUTAGEN_VERSION MATCHES "^mutagen [0-9]")
  message(FATAL_ERROR
    "mutagen (the tag reader that checks the tags we write) cannot be imported by ${PYTHON3_PROGRAM}.\n"
    "Install the Debian package python3-mutagen, or give another Python with -DPYTHON3_PROGRAM=PATH.")
endif()

# The on-screen test talks to the X server itself.
find_library(XCB_LIBRARY xcb DOC "libxcb")
tav_require(XCB_LIBRARY "libxcb (the X protocol library)" libxcb1-dev)
find_path(XCB_INCLUDE_DIR xcb/xcb.h DOC "libxcb's headers")
tav_require(XCB_INCLUDE_DIR "xcb/xcb.h (libxcb's headers)" libxcb1-dev FOLDER)

# A C library locale with a decimal comma, compiled by localedef from this source when none is
# installed.
find_file(DE_DE_LOCALE_SOURCE de_DE PATHS /usr/share/i18n/locales NO_DEFAULT_PATH DOC "the de_DE locale source")
tav_require(DE_DE_LOCALE_SOURCE "The source of the de_DE locale" locales)

# The skins name DejaVu Sans, and the skin test checks that their fonts are installed.
find_file(DEJAVU_SANS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH DOC "DejaVu Sans")
tav_require(DEJAVU_SANS_FONT "The font DejaVu Sans (DejaVuSans.ttf)" fonts-dejavu-core)

# GoogleTest for the tests of the COM runtime and of Tagloom; TagLib for the benchmarks that
# compare Tagloom's reading with it.
find_package(GTest REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)

# A sound server with a null sink, its recorder, and ALSA's plug-in into it: the paced ALSA device
# of the engine's tests and benchmark on a machine without a sound card.
tav_require_program(PULSEAUDIO_PROGRAM pulseaudio "the sound server of the paced ALSA device" pulseaudio)
tav_require_program(PAREC_PROGRAM parec "the recorder of what the paced ALSA device plays" pulseaudio-utils)
find_file(ALSA_PULSE_PLUGIN libasound_module_pcm_pulse.so
          PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/alsa-lib /usr/lib64/alsa-lib /usr/lib/alsa-lib
          NO_DEFAULT_PATH DOC "ALSA's pulse plug-in")
tav_require(ALSA_PULSE_PLUGIN "ALSA's pulse plug-in (libasound_module_pcm_pulse.so)" libasound2-plugins)

# Gives a test or benchmark the paths of the programs above, as the macros LAME_PROGRAM and so on.
function(tav_use_test_tools target)
  target_compile_definitions(${target} PRIVATE
    LAME_PROGRAM="${LAME_PROGRAM}"
    TWOLAME_PROGRAM="${TWOLAME_PROGRAM}"
    MPG123_PROGRAM="${MPG123_PROGRAM}"
    SOX_PROGRAM="${SOX_PROGRAM}"
    NM_PROGRAM="${NM_PROGRAM}"
    LOCALEDEF_PROGRAM="${LOCALEDEF_PROGRAM}"
    PYTHON3_PROGRAM="${PYTHON3_PROGRAM}"
    IMPORT_PROGRAM="${IMPORT_PROGRAM}"
    XDOTOOL_PROGRAM="${XDOTOOL_PROGRAM}"
    TRAYER_PROGRAM="${TRAYER_PROGRAM}"
    KID3_CLI_PROGRAM="${KID3_CLI_PROGRAM}"
    PULSEAUDIO_PROGRAM="${PULSEAUDIO_PROGRAM}"
    PAREC_PROGRAM="${PAREC_PROGRAM}"
    ALSA_PULSE_PLUGIN="${ALSA_PULSE_PLUGIN}")
endfunction()
