# A small tree for the layer check's own test: four includes cross a layer, the others do not.
set(CORE_FILES
  ${CMAKE_CURRENT_LIST_DIR}/platform/core/Fine.h
  ${CMAKE_CURRENT_LIST_DIR}/platform/core/ScreenInCore.h
  ${CMAKE_CURRENT_LIST_DIR}/platform/core/RelativeUiInCore.h
  ${CMAKE_CURRENT_LIST_DIR}/repository/WidgetsInCore.h)
set(PLAYER_FILES
  ${CMAKE_CURRENT_LIST_DIR}/logic/player/FinePlayer.h
  ${CMAKE_CURRENT_LIST_DIR}/logic/player/UiInPlayer.h)
