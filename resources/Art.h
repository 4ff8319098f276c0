// Resource numbers of the window artwork (pictures drawn and packed by
// make_art.py, stored as RCDATA).
// Shared by the resource script and the code that loads them.
#pragma once

#define ART_SKIN_CLEANER 201
#define ART_SKIN_DETAILS 202
#define ART_SKIN_ABOUT 203
#define ART_SKIN_WIZARD 204
#define ART_SKIN_PAGE 205
#define ART_SKIN_INFO 206
#define ART_SKIN_MESSAGE 207
#define ART_BUTTON_NORMAL 210
#define ART_BUTTON_HOT 211
#define ART_DOT_OFF 212
#define ART_DOT_ON 213
#define ART_ARROW_BACK 214
#define ART_ARROW_NEXT 215
#define ART_CLOSE 216
#define ART_LOGO 217
#define ART_SKIN_KEEPLIST 220
