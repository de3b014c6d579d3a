# mold when present: it links the large test programs in a fraction of the time of the default
# linker, which dominated an incremental build.
find_program(PLUMORA_MOLD mold)
if(PLUMORA_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
