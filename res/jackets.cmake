# The two built-in jacket texts, ":/jackets/IDR_ADVANCEDJACKET" and
# ":/jackets/IDR_BASICJACKET". Their lines end in CR LF, as every jacket's must.
qt_add_resources(bmd_res jackets
  PREFIX "/jackets"
  BASE ${CMAKE_CURRENT_LIST_DIR}/jackets
  FILES
    ${CMAKE_CURRENT_LIST_DIR}/jackets/IDR_ADVANCEDJACKET
    ${CMAKE_CURRENT_LIST_DIR}/jackets/IDR_BASICJACKET)
