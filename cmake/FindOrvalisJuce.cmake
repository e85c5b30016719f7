# Debian's JUCE package was built on x86_64 and its version file refuses any consumer whose
# pointer size differs. The modules are sources, so a 32-bit build can use them as they are:
# hide the pointer size from that one check.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_orvalis_pointer_size ${CMAKE_SIZEOF_VOID_P})
    unset(CMAKE_SIZEOF_VOID_P)
    find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
    set(CMAKE_SIZEOF_VOID_P ${_orvalis_pointer_size})
    unset(_orvalis_pointer_size)
else()
    find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
endif()
