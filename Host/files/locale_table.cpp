// Regional data of the locales the phone knows, as the platform reports them.
#include "files/internal/platform.h"

#include "files/internal/locale_table.h"

namespace host::nls {

namespace {

const LocaleData locales[] = {
    {0x0409, u"English", u"ENU", u"English", u"United States", u"USA", u"United States",
     u"en", u"US", u"1", u"1252", u"437", u",", u"1", u".", u",", u"$", u"USD", u"/", u":",
     u"M/d/yyyy", u"dddd, MMMM dd, yyyy", u"h:mm:ss tt", u"MMMM, yyyy", u"AM", u"PM", u"6",
     {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
     {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
     {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
      u"September", u"October", u"November", u"December"},
     {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
      u"Dec"}},
    {0x0809, u"English", u"ENG", u"English", u"United Kingdom", u"GBR", u"United Kingdom",
     u"en", u"GB", u"44", u"1252", u"850", u",", u"0", u".", u",", u"\u00A3", u"GBP", u"/",
     u":", u"dd/MM/yyyy", u"dd MMMM yyyy", u"HH:mm:ss", u"MMMM yyyy", u"AM", u"PM", u"0",
     {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"},
     {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
     {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
      u"September", u"October", u"November", u"December"},
     {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
      u"Dec"}},
    {0x0407, u"German", u"DEU", u"Deutsch", u"Germany", u"DEU", u"Deutschland", u"de", u"DE",
     u"49", u"1252", u"850", u";", u"0", u",", u".", u"\u20AC", u"EUR", u".", u":",
     u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm:ss", u"MMMM yyyy", u"", u"", u"0",
     {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag"},
     {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"},
     {u"Januar", u"Februar", u"M\u00E4rz", u"April", u"Mai", u"Juni", u"Juli", u"August",
      u"September", u"Oktober", u"November", u"Dezember"},
     {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov",
      u"Dez"}},
    {0x040C, u"French", u"FRA", u"fran\u00E7ais", u"France", u"FRA", u"France", u"fr", u"FR",
     u"33", u"1252", u"850", u";", u"0", u",", u"\u00A0", u"\u20AC", u"EUR", u"/", u":",
     u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm:ss", u"MMMM yyyy", u"", u"", u"0",
     {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"},
     {u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim."},
     {u"janvier", u"f\u00E9vrier", u"mars", u"avril", u"mai", u"juin", u"juillet",
      u"ao\u00FBt", u"septembre", u"octobre", u"novembre", u"d\u00E9cembre"},
     {u"janv.", u"f\u00E9vr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"ao\u00FBt",
      u"sept.", u"oct.", u"nov.", u"d\u00E9c."}},
    {0x0410, u"Italian", u"ITA", u"italiano", u"Italy", u"ITA", u"Italia", u"it", u"IT", u"39",
     u"1252", u"850", u";", u"0", u",", u".", u"\u20AC", u"EUR", u"/", u".", u"dd/MM/yyyy",
     u"dddd d MMMM yyyy", u"H.mm.ss", u"MMMM yyyy", u"", u"", u"0",
     {u"luned\u00EC", u"marted\u00EC", u"mercoled\u00EC", u"gioved\u00EC", u"venerd\u00EC",
      u"sabato", u"domenica"},
     {u"lun", u"mar", u"mer", u"gio", u"ven", u"sab", u"dom"},
     {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio",
      u"agosto", u"settembre", u"ottobre", u"novembre", u"dicembre"},
     {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov",
      u"dic"}},
    {0x040A, u"Spanish", u"ESP", u"espa\u00F1ol", u"Spain", u"ESP", u"Espa\u00F1a", u"es",
     u"ES", u"34", u"1252", u"850", u";", u"0", u",", u".", u"\u20AC", u"EUR", u"/", u":",
     u"dd/MM/yyyy", u"dddd, dd' de 'MMMM' de 'yyyy", u"H:mm:ss", u"MMMM' de 'yyyy", u"", u"",
     u"0",
     {u"lunes", u"martes", u"mi\u00E9rcoles", u"jueves", u"viernes", u"s\u00E1bado",
      u"domingo"},
     {u"lun", u"mar", u"mi\u00E9", u"jue", u"vie", u"s\u00E1b", u"dom"},
     {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
      u"septiembre", u"octubre", u"noviembre", u"diciembre"},
     {u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov",
      u"dic"}},
    {0x0413, u"Dutch", u"NLD", u"Nederlands", u"Netherlands", u"NLD", u"Nederland", u"nl",
     u"NL", u"31", u"1252", u"850", u";", u"0", u",", u".", u"\u20AC", u"EUR", u"-", u":",
     u"d-M-yyyy", u"dddd d MMMM yyyy", u"H:mm:ss", u"MMMM yyyy", u"", u"", u"0",
     {u"maandag", u"dinsdag", u"woensdag", u"donderdag", u"vrijdag", u"zaterdag", u"zondag"},
     {u"ma", u"di", u"wo", u"do", u"vr", u"za", u"zo"},
     {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus",
      u"september", u"oktober", u"november", u"december"},
     {u"jan", u"feb", u"mrt", u"apr", u"mei", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov",
      u"dec"}},
    {0x0411, u"Japanese", u"JPN", u"\u65E5\u672C\u8A9E", u"Japan", u"JPN", u"\u65E5\u672C",
     u"ja", u"JP", u"81", u"932", u"932", u",", u"0", u".", u",", u"\u00A5", u"JPY", u"/",
     u":", u"yyyy/MM/dd", u"yyyy'\u5E74'M'\u6708'd'\u65E5'", u"H:mm:ss",
     u"yyyy'\u5E74'M'\u6708'", u"\u5348\u524D", u"\u5348\u5F8C", u"6",
     {u"\u6708\u66DC\u65E5", u"\u706B\u66DC\u65E5", u"\u6C34\u66DC\u65E5", u"\u6728\u66DC\u65E5",
      u"\u91D1\u66DC\u65E5", u"\u571F\u66DC\u65E5", u"\u65E5\u66DC\u65E5"},
     {u"\u6708", u"\u706B", u"\u6C34", u"\u6728", u"\u91D1", u"\u571F", u"\u65E5"},
     {u"1\u6708", u"2\u6708", u"3\u6708", u"4\u6708", u"5\u6708", u"6\u6708", u"7\u6708",
      u"8\u6708", u"9\u6708", u"10\u6708", u"11\u6708", u"12\u6708"},
     {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"}},
};

}  // namespace

const LocaleData* find_locale(LANGID language) {
  for (const LocaleData& locale : locales) {
    if (locale.language == language) return &locale;
  }
  return nullptr;
}

}  // namespace host::nls
