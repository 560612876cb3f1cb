# The skins are copied into build/bin/skins, where the program reads them, file by file: an
# edited skin file is copied again on the next build, and only what changed is copied.

set(TAV_SKINS Platinum Midnight)
# The files of each skin's folder (every skin has the same parts), beside the skin file NAME.ini.
set(TAV_SKIN_FILES
  readme.txt
  main.bmp playlist.bmp columns.bmp
  close_up.bmp close_down.bmp minimize_up.bmp minimize_down.bmp
  previous_up.bmp previous_down.bmp play_up.bmp play_down.bmp pause_up.bmp pause_down.bmp
  stop_up.bmp stop_down.bmp next_up.bmp next_down.bmp
  playlist_up.bmp playlist_down.bmp playlist_on.bmp
  repeat_up.bmp repeat_down.bmp repeat_on.bmp shuffle_up.bmp shuffle_down.bmp shuffle_on.bmp
  mono.bmp stereo.bmp
  position_track.bmp position_fill.bmp position_knob.bmp
  volume_track.bmp volume_fill.bmp volume_knob.bmp
  scroll_track.bmp scroll_fill.bmp scroll_knob.bmp
  scope1.bmp scope2.bmp scope3.bmp scope3_bar.bmp scope4.bmp scope5.bmp scope_off.bmp
  playlist_close_up.bmp playlist_close_down.bmp
  add_up.bmp add_down.bmp remove_up.bmp remove_down.bmp select_up.bmp select_down.bmp
  list_up.bmp list_down.bmp subdirs_on.bmp subdirs_off.bmp)

# The target `skins` (part of every build): one copy from the folder `source` into the folder
# `output` per skin file, run when that file is newer than its copy.
function(tav_add_skins_target source output)
  set(relatives)
  foreach(skin ${TAV_SKINS})
    list(APPEND relatives ${skin}.ini)
    foreach(file ${TAV_SKIN_FILES})
      list(APPEND relatives ${skin}/${file})
    endforeach()
  endforeach()
  set(copies)
  foreach(relative ${relatives})
    add_custom_command(
      OUTPUT ${output}/${relative}
      COMMAND ${CMAKE_COMMAND} -E copy ${source}/${relative} ${output}/${relative}
      DEPENDS ${source}/${relative}
      COMMENT "Copying skin file ${relative}"
      VERBATIM)
    list(APPEND copies ${output}/${relative})
  endforeach()
  add_custom_target(skins ALL DEPENDS ${copies})
endfunction()
