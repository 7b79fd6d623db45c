# Fails when a source file includes a header of a higher layer.
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
#
# The layers, lowest first: engine <- framework <- data <- events <- screens <- app, where the screens are
# the folders of the journey, challenges, arcade, town stops, hub and services. A file may include
# headers of its own layer and of lower ones. A folder's tests/ stand in the folder's layer; the end-to-end
# tests (tests/), the benchmarks (bench/) and the tools (tools/) stand with app/. Only quoted includes are
# read; each is looked up beside the including file, then from the root. One found in neither place is
# judged by its first folder when that is a layer's, else taken for a header from outside the project.
cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckLayers: give the source tree as -DROOT=<dir>")
endif()
get_filename_component(root "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "CheckLayers: ${root} is not a folder")
endif()

# Folder and layer, lowest first; folders on one line share a layer.
set(layer_folders
  "engine"
  "framework"
  "data"
  "events"
  "screens|journey|challenges|arcade|town|hub|services"
  "app|tests|bench|tools")

set(folder_names)
set(allowed)
set(layer 0)
foreach(folders IN LISTS layer_folders)
  string(REPLACE "|" ";" folders "${folders}")
  foreach(folder IN LISTS folders)
    set(layer_of_${folder} ${layer})
    list(APPEND folder_names ${folder})
  endforeach()
  # The folders a file of this layer may include, for the message.
  list(APPEND allowed ${folders})
  list(JOIN allowed ", " allowed_at_${layer})
  math(EXPR layer "${layer} + 1")
endforeach()

# The first path component of a root-relative path.
function(top_folder out path)
  string(REGEX REPLACE "/.*$" "" first "${path}")
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

set(faults)
set(files)
foreach(folder IN LISTS folder_names)
  if(IS_DIRECTORY "${root}/${folder}")
    file(GLOB_RECURSE found RELATIVE "${root}"
      "${root}/${folder}/*.h" "${root}/${folder}/*.hpp" "${root}/${folder}/*.cpp" "${root}/${folder}/*.inl")
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)

foreach(file IN LISTS files)
  top_folder(own_folder "${file}")
  set(own_layer ${layer_of_${own_folder}})
  get_filename_component(file_dir "${root}/${file}" DIRECTORY)
  # One list entry per line: the characters that CMake lists treat specially are masked first.
  file(READ "${root}/${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\\" "<backslash>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    set(target "")
    set(resolved OFF)
    foreach(base IN ITEMS "${file_dir}" "${root}")
      if(EXISTS "${base}/${included}" AND NOT IS_DIRECTORY "${base}/${included}")
        cmake_path(SET candidate NORMALIZE "${base}/${included}")
        cmake_path(IS_PREFIX root "${candidate}" NORMALIZE inside)
        if(inside)
          file(RELATIVE_PATH target "${root}" "${candidate}")
        else()
          set(target "<outside>")
        endif()
        set(resolved ON)
        break()
      endif()
    endforeach()
    if(NOT resolved)
      set(target "${included}")
    endif()
    top_folder(target_folder "${target}")
    set(where "${file}:${line_number}: #include \"${included}\"")
    if(target STREQUAL "<outside>")
      list(APPEND faults "${where} reaches outside the source tree")
    elseif(DEFINED layer_of_${target_folder})
      if(layer_of_${target_folder} GREATER own_layer)
        list(APPEND faults
          "${where} points up the layers: ${own_folder}/ may include ${allowed_at_${own_layer}} only")
      endif()
    elseif(resolved AND NOT target_folder STREQUAL target)
      list(APPEND faults "${where} names ${target}, outside the layered folders")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" text)
  message("${text}")
  message(FATAL_ERROR "CheckLayers: ${count} include(s) against the layers "
    "engine <- framework <- data <- events <- screens <- app")
endif()
list(LENGTH files count)
message(STATUS "CheckLayers: ${count} files follow the layers")
