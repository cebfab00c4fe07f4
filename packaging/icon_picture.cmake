# What the application icon is made from (by make-icon, for the desktop and the web page): picture
# 26, the cube, found by its number so that a new title keeps it, in the game's colour table.
file(GLOB ICON_PICTURE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/26-*.txt)
if(NOT ICON_PICTURE)
  message(FATAL_ERROR "assets/pictures/26-*.txt, the picture the icon is made from, is missing")
endif()
set(COLOUR_TABLE ${PROJECT_SOURCE_DIR}/assets/palette/colours.txt)
