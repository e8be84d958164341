# Warnings as errors on our own targets only; third-party headers come in as SYSTEM.
function(qm_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow>)
endfunction()

# Every layer's sources are picked up by folder, so a new file needs no list edit.
function(qm_sources out dir)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    set(${out} ${files} PARENT_SCOPE)
endfunction()
