# Writes the extension for one browser family, unpacked and as the package
# for that family's store:
#   cmake -DFAMILY=chromium|firefox -DSOURCE=DIR -DPROGRAM_JS=FILE
#         -DICONS=DIR -DOUT=DIR -DVERSION=X.Y.Z -DKEY=BASE64
#         -DGECKO_ID=ID -DPACKAGE=FILE -P pack_extension.cmake
# Chromium's unpacked copy carries the fixed key, so that its ID is the one
# the host manifests name; its store package leaves the key to the store.
set(unpacked ${OUT}/${FAMILY})
file(REMOVE_RECURSE ${unpacked})
file(COPY ${SOURCE}/ DESTINATION ${unpacked}
     PATTERN manifest.json EXCLUDE PATTERN *.in EXCLUDE)
file(COPY ${PROGRAM_JS} DESTINATION ${unpacked})
file(GLOB icons ${ICONS}/icon-*.png)
file(COPY ${icons} DESTINATION ${unpacked}/icons)

file(READ ${SOURCE}/manifest.json manifest)
string(JSON manifest SET "${manifest}" version "\"${VERSION}\"")
if(FAMILY STREQUAL "chromium")
  string(JSON manifest SET "${manifest}" background
         [[{"service_worker": "background.js", "type": "module"}]])
  set(store_manifest "${manifest}")
  string(JSON manifest SET "${manifest}" key "\"${KEY}\"")
else()
  string(JSON manifest SET "${manifest}" background
         [[{"scripts": ["background.js"], "type": "module"}]])
  # data_collection_permissions came with Firefox 140, and 142 on Android.
  string(JSON manifest SET "${manifest}" browser_specific_settings
         "{\"gecko\": {\"id\": \"${GECKO_ID}\", \"strict_min_version\": \"140.0\", \"data_collection_permissions\": {\"required\": [\"none\"]}}, \"gecko_android\": {\"strict_min_version\": \"142.0\"}}")
  set(store_manifest "${manifest}")
endif()
file(WRITE ${unpacked}/manifest.json "${manifest}\n")

set(staged ${OUT}/.${FAMILY}-package)
file(REMOVE_RECURSE ${staged})
file(COPY ${unpacked}/ DESTINATION ${staged})
file(WRITE ${staged}/manifest.json "${store_manifest}\n")
file(GLOB_RECURSE files RELATIVE ${staged} ${staged}/*)
list(SORT files)
file(REMOVE ${PACKAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${PACKAGE} --format=zip -- ${files}
  WORKING_DIRECTORY ${staged} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${staged})
