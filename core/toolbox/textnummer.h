#pragma once
// Names for the numbered texts that many windows, reports and messages share.
// Each is the row number in the texts table, so HamtaText(txFelaktigtVarde)
// reads the same row as its number does. Texts that one place uses keep their
// numbers at that place.

// The questions and messages.
constexpr int txSkickadeMeddelanden = 51;  // "Skickade meddelanden:", before the count sent
constexpr int txSparaAndringar = 70;       // "Vill du spara ändringarna?"
constexpr int txRedanRegistrerad = 76;     // "Uppgiften är redan registrerad."
constexpr int txFelaktigtVarde = 77;       // "Felaktigt värde."
constexpr int txFinnsInte = 78;            // "Finns inte"
constexpr int txFinnsRedan = 84;           // "Finns redan."
constexpr int txTaBortPosten = 85;         // "Vill du ta bort posten?"
constexpr int txVillAvbryta = 178;         // "Vill du avbryta?"
constexpr int txKanEjAnslutaEpost = 181;   // "Kunde inte ansluta till e-postservern."
constexpr int txUppgiftSaknas = 561;       // "Uppgift saknas"
constexpr int txIngenSkrivare = 705;       // "Ingen skrivare är installerad."

// The titles of the message boxes, one per kind of message.
constexpr int txVarning = 509;
constexpr int txFel = 510;
constexpr int txInformation = 516;
constexpr int txFraga = 517;

// The language of the texts as one letter ("S", "T", ...): German ("T")
// writes the nouns of window titles with a capital.
constexpr int txSprakkod = 219;

// Captions and headings.
constexpr int txVisa = 20;                  // "Visa"
constexpr int txInnehallsforteckning = 63;  // "Innehållsförteckning"
constexpr int txTitel = 194;                // "Titel"
constexpr int txTitelEtikett = 226;         // "Titel:", before a title in a report
constexpr int txIdNrEtikett = 229;          // "Id-nr:", before an id in a report
constexpr int txDirektexemplar = 267;       // "Direktexemplar"
constexpr int txLasareKostnad = 271;        // "Läsare   Kostnad", the cost list's column heads
constexpr int txSumma = 273;                // "Summa"
constexpr int txNummer = 303;               // "Nummer"
constexpr int txLeverantor = 326;           // "Leverantör"
constexpr int txViaEpost = 395;             // "via e-post.", after a count of letters sent
constexpr int txUtskriftAv = 451;           // "Utskrift av", before what a print window prints
constexpr int txPrelReklamationer = 454;    // "Preliminära reklamationer", in window titles
constexpr int txRedigeraMall = 529;         // "Redigera mall:", before the template's name
constexpr int txMall = 565;                 // "Mall"
constexpr int txSkrivare = 595;             // "Skrivare"
constexpr int txKrav = 647;                 // "Krav"
constexpr int txLanedatum = 649;            // "Lånedatum"
constexpr int txAmnen = 680;                // "Ämnen"

// An arrival's state beside its line.
constexpr int txStatusRekl = 286;   // "Rekl"
constexpr int txStatusUtgar = 287;  // "Utgår"

// The circulation lists. Two texts read "Lista" and two "Retur"; they are
// named by where they show.
constexpr int txListrubrik = 224;   // "Lista" n over the readers of a list shown or printed
constexpr int txReturRubrik = 325;  // "Retur" heading the return grid and its tab
constexpr int txListKolumn = 548;   // "Lista" heading the return grid and the lists in the editor
constexpr int txReturrad = 691;     // "Retur" on the return line after a list
