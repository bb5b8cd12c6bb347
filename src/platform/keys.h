// Scan codes the editor routes by (set 1, with the firmware's extended codes).
#pragma once

namespace kestra {

// Codes for the two bytes of a key: the kScan values stand for its scan byte, the kChar values for
// its character byte, so that code producing keys and code testing them agree.
constexpr int kScanEsc = 0x01;
constexpr int kScanBackspace = 0x0E;
constexpr int kScanTab = 0x0F;
constexpr int kScanY = 0x15;
constexpr int kScanEnter = 0x1C;
constexpr int kScanZ = 0x2C;
constexpr int kScanF1 = 0x3B;
constexpr int kScanF10 = 0x44;
constexpr int kScanHome = 0x47;
constexpr int kScanUp = 0x48;
constexpr int kScanPgUp = 0x49;
constexpr int kScanKeypadMinus = 0x4A;
constexpr int kScanLeft = 0x4B;
constexpr int kScanKeypad5 = 0x4C;
constexpr int kScanRight = 0x4D;
constexpr int kScanKeypadPlus = 0x4E;
constexpr int kScanEnd = 0x4F;
constexpr int kScanDown = 0x50;
constexpr int kScanPgDn = 0x51;
constexpr int kScanIns = 0x52;
constexpr int kScanDel = 0x53;
// Codes in each run of ten are consecutive, so base plus n reaches a key: Alt+F10 is 0x68 + 9 =
// 0x71.
constexpr int kScanShiftF1 = 0x54;   // Shift+F1..F10: 54..5D
constexpr int kScanCtrlF1 = 0x5E;    // Ctrl+F1..F10: 5E..67
constexpr int kScanAltF1 = 0x68;     // Alt+F1..F10: 68..71
constexpr int kScanAltF10 = 0x71;

constexpr int kCharEnter = 13;
constexpr int kCharEsc = 27;
constexpr int kCharBackspace = 8;
constexpr int kCharCtrlY = 0x19;
constexpr int kCharCtrlZ = 0x1A;

}  // namespace kestra
