# Writes the page's service worker from its source: the names of the page's
# files, which it keeps, and their version, made of their contents, so that
# every new build of the page is a new service worker.
#   cmake -DSOURCE=service_worker.js -DFOLDER=PAGE_FOLDER -DFILES=NAME,... -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(sums "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 ${FOLDER}/${name} sum)
  string(APPEND sums ${sum})
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 PAGE_VERSION "${sums}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
list(JOIN names ", " PAGE_FILES)
configure_file(${SOURCE} ${FOLDER}/service_worker.js @ONLY)
