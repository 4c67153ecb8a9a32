# The bitmaps of the built-in jackets and the numbered pictures, as ":/bitmaps/<NAME>".
# They are made by tools/artwork (bmd_artwork_generator --res res); do not edit by hand.
qt_add_resources(bmd_res bitmaps
  PREFIX "/bitmaps"
  BASE ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/BUTTONS.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/NCBITMAP.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/PANEL-ADVANCED.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/PANEL-BASIC.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/SLIDERS.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/TEXTCHARACTERS.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/WEAVEPATTERN.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/356.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/424.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/461.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/479.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/502.BMP
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/507.BMP)
