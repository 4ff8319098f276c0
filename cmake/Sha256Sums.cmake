# cmake -DDIR=<folder> -DFILES="a;b" -P Sha256Sums.cmake: writes <folder>/SHA256SUMS
# in the format sha256sum -c reads.
set(out "")
foreach(name ${FILES})
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND out "${hash}  ${name}\n")
endforeach()
file(WRITE "${DIR}/SHA256SUMS" "${out}")
