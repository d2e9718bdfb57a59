# Only the Access converter links libmdb: yaolan and yaolan-cli neither need libmdb.so nor hold or import
# any mdb_* symbol, so no code path in them can reach libmdb. The converter must show both, which proves
# the check sees what it looks for.
# cmake -DREADELF=... -DGUI=... -DCLI=... -DCONVERTER=... -P LibmdbOnlyInConverter.cmake
cmake_minimum_required(VERSION 3.25)

# Sets ${out_needed} to the program's libmdb NEEDED entries and ${out_symbols} to its mdb_* symbols
# (dynamic ones and, in an unstripped file, static ones), one per line.
function(libmdb_traces program out_needed out_symbols)
    execute_process(COMMAND ${READELF} -d -W ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "readelf -d ${program} failed (${rc}): ${err}")
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*libmdb[^\n]*" needed "${dynamic}")
    execute_process(COMMAND ${READELF} -s -W ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "readelf -s ${program} failed (${rc}): ${err}")
    endif()
    string(REGEX MATCHALL "[ \t]mdb_[A-Za-z0-9_]+" found "${symbols}")
    list(REMOVE_DUPLICATES found)
    set(${out_needed} "${needed}" PARENT_SCOPE)
    set(${out_symbols} "${found}" PARENT_SCOPE)
endfunction()

foreach(program ${GUI} ${CLI})
    libmdb_traces(${program} needed symbols)
    if(needed OR symbols)
        message(FATAL_ERROR "${program} links libmdb:\n${needed}\n${symbols}")
    endif()
endforeach()

libmdb_traces(${CONVERTER} needed symbols)
if(NOT needed OR NOT symbols)
    message(FATAL_ERROR "${CONVERTER} shows no libmdb (NEEDED: '${needed}', symbols: '${symbols}'): the check cannot see it")
endif()
message(STATUS "libmdb only in ${CONVERTER}: ${needed}")
