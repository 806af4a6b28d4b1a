# Makes a program's English and Japanese manual pages from one source, so
# that the two cannot drift apart.
#
# In the source (data/man/NAME.1.in) a line beginning with "en|" is English
# only and one beginning with "ja|" Japanese only (the marker and one blank
# after it are dropped); every other line (the option tags, the synopsis'
# program name, requests, commands) is in both pages. Each run of English
# lines is followed by the run of Japanese lines that says the same, and a
# Japanese run follows an English one: a paragraph written in one language
# only is an error, and so is a pair whose two runs use other requests (a .TP
# or .PP in one language only). @PROJECT_VERSION@ is filled in.
#
# The Japanese page lets groff break lines between any two kana or kanji (its
# ja.tmac), neither stretches lines to the right margin, which Japanese text
# without blanks cannot fill, nor hyphenates the English words in it.

# In a project: include() this file and call
#   vellimor_manual_page(SOURCE ENGLISH_OUTPUT JAPANESE_OUTPUT)
# As a script:
#   cmake -DSOURCE=... -DENGLISH=... -DJAPANESE=... -DPROJECT_VERSION=... -P manualpage.cmake

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# The English and the Japanese run of a pair use the same requests.
function(vellimor_manual_page_pair source number english japanese)
  if(NOT english STREQUAL japanese)
    message(FATAL_ERROR "${source}:${number}: the English lines use the requests \"${english}\" and their Japanese lines \"${japanese}\"")
  endif()
endfunction()

function(vellimor_manual_page source english japanese)
  file(READ "${source}" text)
  set(english_page "")
  set(japanese_page "")
  set(after_text FALSE)
  set(previous "")
  set(number 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    math(EXPR number "${number} + 1")
    if(line MATCHES "^(en|ja)\\|")
      set(kind ${CMAKE_MATCH_1})
      string(REGEX REPLACE "^(en|ja)\\| ?" "" line "${line}")
    else()
      set(kind shared)
    endif()
    if(previous STREQUAL "en" AND NOT kind MATCHES "^(en|ja)$")
      message(FATAL_ERROR "${source}:${number}: the English lines before this one have no Japanese lines after them")
    endif()
    if(kind STREQUAL "ja" AND NOT previous MATCHES "^(en|ja)$")
      message(FATAL_ERROR "${source}:${number}: these Japanese lines follow no English lines")
    endif()
    if(previous STREQUAL "ja" AND NOT kind STREQUAL "ja")
      vellimor_manual_page_pair("${source}" ${pair} "${english_requests}" "${japanese_requests}")
    endif()
    if(kind STREQUAL "en" AND NOT previous STREQUAL "en")
      set(pair ${number})
      set(english_requests "")
      set(japanese_requests "")
    endif()
    if(line MATCHES "^([.'][^ ]*)")
      if(kind STREQUAL "en")
        string(APPEND english_requests " ${CMAKE_MATCH_1}")
      elseif(kind STREQUAL "ja")
        string(APPEND japanese_requests " ${CMAKE_MATCH_1}")
      endif()
    endif()
    if(NOT kind STREQUAL "ja")
      string(APPEND english_page "${line}\n")
    endif()
    if(NOT kind STREQUAL "en")
      # Consecutive Japanese text lines become one: the end of a line would
      # show as a blank between two Japanese words. Two ASCII words keep
      # their blank. The tag of a .TP paragraph stays a line of its own.
      set(text_line FALSE)
      if(kind STREQUAL "ja" AND NOT line MATCHES "^[.']" AND NOT last_line MATCHES "^\\.TP")
        set(text_line TRUE)
      endif()
      if(text_line AND after_text)
        if(last_line MATCHES "[!-~]$" AND line MATCHES "^[!-~]")
          string(APPEND japanese_page " ")
        endif()
        string(APPEND japanese_page "${line}")
      else()
        string(APPEND japanese_page "\n${line}")
      endif()
      set(after_text ${text_line})
      set(last_line "${line}")
      if(line MATCHES "^\\.TH ")
        string(APPEND japanese_page "\n.mso ja.tmac\n.ad l\n.nh")
      endif()
    endif()
    set(previous ${kind})
  endwhile()
  if(previous STREQUAL "en")
    message(FATAL_ERROR "${source}: the English lines at the end have no Japanese lines after them")
  endif()
  if(previous STREQUAL "ja")
    vellimor_manual_page_pair("${source}" ${pair} "${english_requests}" "${japanese_requests}")
  endif()
  if(NOT japanese_page MATCHES "\n\\.mso ja\\.tmac\n")
    message(FATAL_ERROR "${source}: no .TH line")
  endif()
  string(SUBSTRING "${japanese_page}\n" 1 -1 japanese_page)
  file(CONFIGURE OUTPUT "${english}" CONTENT "${english_page}" @ONLY)
  file(CONFIGURE OUTPUT "${japanese}" CONTENT "${japanese_page}" @ONLY)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vellimor_manual_page("${SOURCE}" "${ENGLISH}" "${JAPANESE}")
endif()
