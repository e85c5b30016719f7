# Compiles the JUCE modules once into a static library that every target of this build links,
# so the plug-in, the tests and the benchmark share one compilation of JUCE.
#
#   orvalis_add_juce_library(<target> [HOSTING] [SANITIZE])
#
# HOSTING builds JUCE's VST3 hosting in, for the test hosts; the plug-in never links it.
# SANITIZE builds with AddressSanitizer and UndefinedBehaviorSanitizer, any finding fatal, and
# hands the flags on to everything that links the library, for the fuzz test.
function(orvalis_add_juce_library target)
    cmake_parse_arguments(ARG "HOSTING;SANITIZE" "" "" ${ARGN})

    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_dsp
            juce::juce_gui_basics
        PUBLIC
            juce::juce_recommended_config_flags
            # Debian's JUCE decodes PNG and JPEG with the system's libraries.
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

    target_compile_definitions(${target} PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_PLUGINHOST_VST3=$<BOOL:${ARG_HOSTING}>)

    if(ARG_SANITIZE)
        set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
        target_compile_options(${target} PUBLIC ${sanitizers} -fno-omit-frame-pointer -O1 -g1)
        target_link_options(${target} PUBLIC ${sanitizers})
    endif()

    # Consumers compile against exactly the definitions and headers the modules were built with.
    target_compile_definitions(${target} INTERFACE
        $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} INTERFACE
        $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)

    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()
