# Includes against the direction of the detection's folders that are still to be cut, as
# <file>:<header>. The include check lets these pass and fails on any other include against
# the direction; it also fails on an entry here whose include is gone, so the list only
# shrinks. Each group says what the includes reach.
set(QVL_SIT_AGAINST_DIRECTION
  # label/ above structure/: the tree fix-ups read the label kinds of the areas they join.
  detect/structure/tree_fixups.cpp:labels.h
  # table/ above shape/: the shape detector runs the table detector over its shape trees.
  detect/shape/shape_detector.cpp:table_detector.h
  # rules/ above shape/ and window/: the shape rule derives from the rules' base; the window
  # styles are seeded from the window rules.
  detect/shape/shape_detrule.h:det_rule.h
  detect/window/style_seeding.cpp:win_detrule.h
  # focus/ above shape/: floating frames and nested shapes make focus candidates.
  detect/shape/shape_float_frames.cpp:focus_classes.h
  detect/shape/shape_nesting.cpp:focus.h
  # structure/ and startup/ above window/: the window choice runs the tree fix-ups; the window
  # tree reads the callbacks into the reader that the start-up keeps.
  detect/window/window_choice.cpp:tree_fixups.h
  detect/window/window_tree.cpp:library_startup.h
  # window/, shape/, structure/ and label/ above detection/: the detection thread drives the
  # window tree, the shape detector and the structure stream on each pass and sends control
  # messages for the agents; the records and the situation's information read shape records
  # and write the stream; the link orders build with the label layout's nodes.
  detect/detection/agent_requests.cpp:control_messages.h
  detect/detection/detection_thread.cpp:control_messages.h
  detect/detection/detection_thread.cpp:window_tree.h
  detect/detection/detection_thread.cpp:shape_detector.h
  detect/detection/detection_thread.cpp:structure_stream.h
  detect/detection/detinfo.cpp:structure_stream.h
  detect/detection/detection_records.cpp:shape_info.h
  detect/detection/link_orders.cpp:layout_node.h
  # rules/ above detection/ and atlas/: the area set-up, the pipeline's stages, the records and
  # the map's rule lists apply the detection rules through their base.
  detect/detection/area_setup.cpp:det_rule.h
  detect/detection/detection_records.cpp:det_rule.h
  detect/detection/pipeline_stages.cpp:det_rule.h
  base/atlas/detect_atlas.cpp:det_rule.h
  # map_file/, operations/, label/ and focus/ above atlas/: a map saves through the map file
  # writer, holds its actions and label-scan rules, and a filter holds its focus rules.
  base/atlas/atlas_saving.cpp:map_files.h
  base/atlas/detect_atlas.h:action.h
  base/atlas/detect_atlas.h:label_info.h
  base/atlas/detect_filter.cpp:action.h
  base/atlas/detect_filter.cpp:focus_rule.h
  # atlas/, window/ and focus/ above area/: an area holds its detection filter open, its extra
  # record copies from the window record, and the area locator answers for a focus.
  detect/area/area.cpp:detect_filter.h
  detect/area/area_extra.cpp:wininfo.h
  detect/area/area_locate.cpp:focus.h
  # detection/ and atlas/ above applications/: an application starts its agent and chooses its
  # maps.
  detect/applications/applications.cpp:agent_client.h
  detect/applications/applications.cpp:atlas_lists.h
  detect/applications/applications.cpp:detect_atlas.h
)
