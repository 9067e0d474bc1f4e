# The desktop program does not load the lazily opened libraries at launch: none of them is among
# the libraries it needs (cmake/lazy_libraries.cmake).
if(TARGET redoxquest)
  add_test(NAME link.lazy_libraries
           COMMAND bash -c "needed=$(readelf -d \"$0\" | grep NEEDED) || exit 1; echo \"$needed\"; ! grep -E 'libcurl|libSDL2_image|libSDL2_mixer|libvorbisfile' <<<\"$needed\""
                   $<TARGET_FILE:redoxquest>)
  set_tests_properties(link.lazy_libraries PROPERTIES TIMEOUT 20)
endif()
