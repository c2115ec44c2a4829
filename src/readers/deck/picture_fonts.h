// Where libwmf finds the fonts it sets a metafile's text in.
#ifndef FOILSMITH_READERS_DECK_PICTURE_FONTS_H_
#define FOILSMITH_READERS_DECK_PICTURE_FONTS_H_

namespace foilsmith {

// The file of libwmf's font map (its "extra" one) for the fonts that the
// program carries: on Windows, those in "fonts" beside the program, whose
// map is made once a run, for the folder the program stands in, in the
// system's folder for temporary files and removed at the run's end. Null
// where libwmf's own places serve (the system's fonts, on Linux), and
// where the fonts or the map's file cannot be had.
const char* MetafileFontMap();

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_DECK_PICTURE_FONTS_H_
