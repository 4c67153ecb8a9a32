# Icons as ":/icons/<id>.png": the application icon 128 at several sizes
# (128-16.png ... 128-256.png), the language flags 367 to 378 and the parental level
# badges 380 to 385. Made by tools/artwork (bmd_artwork_generator --res res).
set(_bmd_icons)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND _bmd_icons ${CMAKE_CURRENT_SOURCE_DIR}/icons/128-${size}.png)
endforeach()
foreach(id 367 369 370 371 372 373 374 375 376 377 378 380 381 382 383 384 385)
  list(APPEND _bmd_icons ${CMAKE_CURRENT_SOURCE_DIR}/icons/${id}.png)
endforeach()
qt_add_resources(bmd_res icons
  PREFIX "/icons"
  BASE ${CMAKE_CURRENT_SOURCE_DIR}/icons
  FILES ${_bmd_icons})
