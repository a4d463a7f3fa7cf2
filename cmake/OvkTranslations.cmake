# ovk_add_translation_catalog(<catalog> SOURCE_DIRS <dirs...>)
# The source catalog <catalog>.ts lives in the calling folder, in the tree: the target
# ovk-update-translations runs lupdate over the sources of the given folders (not their tests)
# into it and into every translated catalog <catalog>_<locale>.ts beside it. Each translated
# catalog present is compiled by lrelease and installed into the translation directory.
if(NOT TARGET ovk-update-translations)
    add_custom_target(ovk-update-translations)
endif()

function(ovk_add_translation_catalog catalog)
    cmake_parse_arguments(ARG "" "" "SOURCE_DIRS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_SOURCE_DIRS)
        file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.ui")
        list(APPEND sources ${found})
    endforeach()
    list(SORT sources)
    file(GLOB translated CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${catalog}_*.ts")

    add_custom_target(${catalog}-lupdate
        COMMAND Qt5::lupdate -silent -locations none -no-obsolete ${sources}
            -ts "${CMAKE_CURRENT_SOURCE_DIR}/${catalog}.ts" ${translated}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Updating the ${catalog} catalogs from the sources"
        VERBATIM)
    add_dependencies(ovk-update-translations ${catalog}-lupdate)

    if(translated)
        qt5_add_translation(compiled ${translated})
        add_custom_target(${catalog}-translations ALL DEPENDS ${compiled})
        install(FILES ${compiled} DESTINATION "${OVK_TRANSLATIONS_DIR}")
    endif()
endfunction()
