#pragma once
// A realistic mix of APRS-IS lines for the APRS benchmarks: positions, compressed positions,
// Mic-E, objects, items, status and weather reports.

#include <iterator>

inline const char* const kAprsFrameMix[] = {
    "N0CALL-9>APRS,WIDE1-1,qAR,DB0IG:!4903.50N/07201.75W-Test /A=001234",
    "DL1ABC-7>T4SP0W,WIDE1-1,WIDE2-1,qAR,DB0XY:`(_fn\"Oj/]\"4T}Hi there=",
    "OE3XYZ>APDR15,TCPIP*,qAC,T2AUSTRIA:=4812.34N/01622.33E[090/010/A=000650 DroidAPRS",
    "DB0ABC>APNU19,TCPIP*,qAC,T2ERFURT:!5127.45N/01207.20E#PHG5132 Digipeater",
    "G4XYZ-10>APU25N,TCPIP*,qAC,T2UK:@091245z5130.00N/00007.50W_220/"
    "004g005t077r001p002P003h50b10132",
    "N0CALL>APRS,TCPIP*,qAC,T2X:;LEADER   *092345z4903.50N/07201.75W>088/036 Lead car",
    "K1ABC-9>APOTC1,WIDE2-1,qAR,W1XYZ:/092345z/5L!!<*e7>7P[ Mobile",
    "DF1XY>APRS,TCPIP*,qAC,T2Y:>Net tonight 20:00 on 145.500",
    "WX1ABC>APRS,TCPIP*,qAC,T2Z:_10090556c220s004g005t077r000p000P000h50b09900wRSW",
    "IW2ABC-5>APRS,TCPIP*,qAC,T2I:)AID #2!4903.50N/07201.75WA Aid station",
};
