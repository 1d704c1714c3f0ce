# cmake -DIN=<po> -DOUT=<po> -P StripCrEscapes.cmake: copies a catalogue
# without its "\r" escapes (see Catalogues.cmake).
file(READ ${IN} text)
string(REPLACE "\\r" "" text "${text}")
file(WRITE ${OUT} "${text}")
