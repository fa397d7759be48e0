// Copying a finished listing to a printer: LPT1 and LPT2 through the machine map's
// device or spool command (platform/printer.h), COM1 and COM2 through the serial kit;
// and the serial-port presence check of the Printer No. field.
#pragma once
#include <string_view>

// The printer numbers of the print options.
constexpr int PRINTER_LPT1 = 1, PRINTER_LPT2 = 2, PRINTER_COM1 = 3, PRINTER_COM2 = 4;

// Copies the listing file (a DOS path) unchanged to the printer `printer_number` names.
// 1 copied; 0 after one waiting message box.
int printer_copy_listing(std::string_view listing_path, int printer_number);
// Printer 1 or 2 (LPT1, LPT2): 1 ready; 0 after the message that says why not.
int printer_status_check(int printer_number);
// '0' (no port) and '1'..'8' whose port the machine map names and which exists: 1;
// 0 after "Error: Invalid Comm Port" or, for any other character, the two-line message
// about port numbers.
int com_port_check(char port);

// The serial rate of COM printers.
constexpr int PRINTER_COM_BAUD = 9600;
