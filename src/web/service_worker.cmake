# Writes the page's service worker from its source: the names of the page's
# files, which it keeps (FILES from its installation on, LATER_FILES once
# the page first asks for them), and their version, made of their contents,
# so that every new build of the page is a new service worker.
#   cmake -DSOURCE=service_worker.js -DFOLDER=PAGE_FOLDER -DFILES=NAME,... -DLATER_FILES=NAME,... -P service_worker.cmake
set(sums "")
foreach(list IN ITEMS FILES LATER_FILES)
  string(REPLACE "," ";" ${list} "${${list}}")
  set(names "")
  foreach(name IN LISTS ${list})
    file(SHA256 ${FOLDER}/${name} sum)
    string(APPEND sums ${sum})
    list(APPEND names "\"${name}\"")
  endforeach()
  list(JOIN names ", " quoted_${list})
endforeach()
string(SHA256 PAGE_VERSION "${sums}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
set(PAGE_FILES "${quoted_FILES}")
set(LATER_PAGE_FILES "${quoted_LATER_FILES}")
configure_file(${SOURCE} ${FOLDER}/service_worker.js @ONLY)
