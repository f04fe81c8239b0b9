# The family folders of base/ and detect/, in their direction from the top down: a folder
# includes only folders below it (README.md, checked by check_folder_includes.cmake).
set(QVL_SIT_DIRECTION
  detect/startup
  detect/label
  detect/structure
  detect/remote
  detect/table
  base/map_file
  detect/focus
  detect/rules
  detect/shape
  detect/window
  base/operations
  detect/detection
  base/atlas
  detect/area
  detect/applications
  base/tagged_file
  detect/locks
  base/strings
  base/lists
  base/geometry)
