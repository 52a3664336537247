# The program's reverse-DNS id (desktop entry, icon, AppStream data), from the home page's domain.
# http://kelo.example/ gives example.kelo.Kelo. A home page on a bare host name or an IP address
# has no domain to reverse: then the example domain stands in.

set(KELO_APP_ID "" CACHE STRING "reverse-DNS id of the program; empty: from KELO_HOME_PAGE's domain")

# The home page's domain in lower case without a leading "www.", or kelo.example when it has none.
function(kelo_home_page_domain home_page out)
  set(domain "")
  if(home_page MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://([^/:?#@]+@)?([^/:?#]+)")
    string(TOLOWER "${CMAKE_MATCH_2}" domain)
    string(REGEX REPLACE "^www\\." "" domain "${domain}")
  endif()
  if(NOT domain MATCHES "[.]" OR domain MATCHES "^[0-9.]+$" OR NOT domain MATCHES "^[a-z0-9.-]+$")
    message(STATUS "KELO_HOME_PAGE has no domain to build the program's id from: using kelo.example")
    set(domain "kelo.example")
  endif()
  set(${out} "${domain}" PARENT_SCOPE)
endfunction()

function(kelo_app_id_from_home_page home_page out)
  kelo_home_page_domain("${home_page}" domain)
  string(REPLACE "." ";" labels "${domain}")
  list(REVERSE labels)
  set(parts "")
  foreach(label IN LISTS labels)
    # Each part must be a valid D-Bus name element: no hyphen, no leading digit.
    string(REPLACE "-" "_" label "${label}")
    if(label MATCHES "^[0-9]")
      set(label "_${label}")
    endif()
    if(NOT label STREQUAL "")
      list(APPEND parts "${label}")
    endif()
  endforeach()
  list(APPEND parts Kelo)
  list(JOIN parts "." id)
  set(${out} "${id}" PARENT_SCOPE)
endfunction()

if(KELO_APP_ID STREQUAL "")
  kelo_app_id_from_home_page("${KELO_HOME_PAGE}" KELO_APP_ID)
endif()
