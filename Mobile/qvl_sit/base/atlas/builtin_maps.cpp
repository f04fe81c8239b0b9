// The built-in maps: the detection maps delivered with the system and the reader's two
// built-in settings maps, each with the identity its files carry. Rows as delivered, the
// repeated identities and the trailing blank of one name included.
#include "builtin_maps.h"

// Every identity shares its third and last parts.
#define MAP_GUID(d1, d2) {d1, d2, 0x11D6, {0xBE, 0x57, 0x00, 0x4F, 0x49, 0x06, 0x7F, 0xB9}}

const BUILTIN_MAP builtin_detection_maps[BUILTIN_DETECTION_MAPS] = {
    {u"Adobe Acrobat 5", u"Adobe Acrobat 5.dtl", MAP_GUID(0xD64C1442, 0x163B)},
    {u"Adobe Acrobat Reader 5", u"Adobe Acrobat Reader 5.dtl", MAP_GUID(0xD64C1443, 0x163B)},
    {u"AVG 6.0 ", u"AVG 60.dtl", MAP_GUID(0xD64C1444, 0x163B)},
    {u"Calculator", u"Calculator.dtl", MAP_GUID(0xD64C1445, 0x163B)},
    {u"CD Player 9x", u"CD Player 9x.dtl", MAP_GUID(0xD64C1446, 0x163B)},
    {u"CD Player", u"CD Player.dtl", MAP_GUID(0xD64C1447, 0x163B)},
    {u"Console Window", u"Console Window.dtl", MAP_GUID(0xD64C1448, 0x163B)},
    {u"Control Panel Application", u"Control Panel Application.dtl", MAP_GUID(0xD64C1449, 0x163B)},
    {u"Copernic 2001", u"Copernic 2001.dtl", MAP_GUID(0xD64C144A, 0x163B)},
    {u"Default Application", u"Default Application.dtl", MAP_GUID(0x274BDD0A, 0x0F28)},
    {u"Disk Cleanup 98", u"Disk Cleanup.dtl", MAP_GUID(0xD64C144B, 0x163B)},
    {u"Disk Defrag 98", u"Disk Defrag 98.dtl", MAP_GUID(0xD64C144C, 0x163B)},
    {u"Quorvel Tavrix", u"Quorvel Tavrix.dtl", MAP_GUID(0xD64C144D, 0x163B)},
    {u"Windows Explorer (v4.7 - v5.x)", u"explorer.dtl", MAP_GUID(0xD64C144E, 0x163B)},
    {u"Internet Explorer 5 and 6", u"Internet Explorer 5.dtl", MAP_GUID(0xD64C144F, 0x163B)},
    {u"Microsoft Access 97 / 2000", u"Microsoft Access 2000.dtl", MAP_GUID(0xD64C1450, 0x163B)},
    {u"Microsoft Accessibility Wizard", u"Microsoft Accessibility Wizard.dtl", MAP_GUID(0xD64C1451, 0x163B)},
    {u"Microsoft Excel 97 / 2000", u"Microsoft Excel 2000.dtl", MAP_GUID(0xD64C1452, 0x163B)},
    {u"Microsoft Excel XP", u"Microsoft Excel XP.dtl", MAP_GUID(0xD64C1453, 0x163B)},
    {u"Microsoft Office XP", u"Microsoft Office XP.dtl", MAP_GUID(0xD64C1454, 0x163B)},
    {u"Microsoft Outlook 97 / 2000", u"Microsoft Outlook 2000.dtl", MAP_GUID(0xD64C1455, 0x163B)},
    {u"Microsoft PowerPoint 97 / 2000", u"Microsoft PowerPoint 2000.dtl", MAP_GUID(0xD64C1456, 0x163B)},
    {u"Microsoft Word 2000 Swedish", u"Microsoft Word 2000 Swedish.dtl", MAP_GUID(0xD64C1457, 0x163B)},
    {u"Microsoft Word 97 / 2000", u"Microsoft Word 97 / 2000.dtl", MAP_GUID(0xD64C1458, 0x163B)},
    {u"Microsoft Word 2000", u"Microsoft Word 2000.dtl", MAP_GUID(0xD64C1458, 0x163B)},
    {u"Microsoft Word XP", u"Microsoft Word XP.dtl", MAP_GUID(0xD64C1459, 0x163B)},
    {u"MSAA Application", u"MSAA Application.dtl", MAP_GUID(0xD64C145A, 0x163B)},
    {u"Microsoft Office 97 / 2000", u"Office 2000.dtl", MAP_GUID(0xD64C145B, 0x163B)},
    {u"Office 2000", u"Office 2000.dtl", MAP_GUID(0xD64C145B, 0x163B)},
    {u"On-Screen Keyboard", u"On-Screen Keyboard.dtl", MAP_GUID(0xD64C145C, 0x163B)},
    {u"Outlook Express 5 and 6", u"Outlook Express 5.dtl", MAP_GUID(0xD64C145D, 0x163B)},
    {u"Sound Recorder", u"Sound Recorder.dtl", MAP_GUID(0xD64C145E, 0x163B)},
    {u"Volume Controls", u"Volume Controls.dtl", MAP_GUID(0xD64C145F, 0x163B)},
    {u"W2000 Backup", u"W2000 Backup.dtl", MAP_GUID(0xD64C1460, 0x163B)},
    {u"Winamp", u"Winamp.dtl", MAP_GUID(0xD64C1461, 0x163B)},
    {u"WinDiff", u"WinDiff.dtl", MAP_GUID(0xD64C1462, 0x163B)},
    {u"Windows Media Player 9x", u"Windows Media Player 9x.dtl", MAP_GUID(0xD64C1463, 0x163B)},
    {u"Windows Media Player", u"Windows Media Player.dtl", MAP_GUID(0xD64C1464, 0x163B)},
    {u"Windows XP Explorer", u"Windows XP Explorer.dtl", MAP_GUID(0xD64C1465, 0x163B)},
    {u"Wordpad", u"Wordpad.dtl", MAP_GUID(0xD64C1466, 0x163B)},
    {u"Office 97", u"Microsoft Office 97.dtl", MAP_GUID(0x4F3A6042, 0x16F6)},
    {u"Microsoft Excel 97", u"Microsoft Excel 97.dtl", MAP_GUID(0x4F3A6041, 0x16F6)},
    {u"Microsoft Access 97", u"Microsoft Access 97.dtl", MAP_GUID(0x4F3A6040, 0x16F6)},
    {u"Microsoft Powerpoint 97", u"Microsoft Powerpoint 97.dtl", MAP_GUID(0x4F3A6043, 0x16F6)},
    {u"Pegasus Mail 4.x", u"Pegasus Mail 4.x.dtl", MAP_GUID(0x4F3A6044, 0x16F6)},
};

const BUILTIN_MAP builtin_settings_maps[BUILTIN_SETTINGS_MAPS] = {
    {u"Tavrix", u"Tavrix.atl", MAP_GUID(0xD64C1440, 0x163B)},
    {u"Default Application", u"Default Application.atl", MAP_GUID(0xD64C1441, 0x163B)},
};
