// The screens behind TRAXO3's utility menu (port, environment, agency partition, band
// split, delete) and the Personality Size screen of the personality being edited. Each
// screen opens over the main form, runs its own input loop and closes again.
#pragma once
#include <string>

struct Personality;

// "Communications Port Setup": 1 when F1 stored a port digit accepted by
// utility_com_port_check into the settings' com_port, 0 for F2/F10 (nothing changed).
int port_setup_screen();
// '0' (no port) and '1'..'8' whose port the machine map names and that exists: 1.
// Otherwise 0 after "Error: Invalid Comm Port", or for any other character the two
// lines about port numbers.
int utility_com_port_check(char port);

// "Environment Setting ": the directories and extensions of the settings. F1 saves the
// settings file; F10 with changes asks whether to save them. 1 when saved.
int environment_screen();

// "Agency Partition Data": the number of agencies and the fleets of agencies 0..31 of
// the settings (given to new personalities). F10 stores and saves them when valid.
int agency_partition_screen();
// The same screen over the agency partition of `p`'s radio options (count and fleets of
// agencies 0..31; the block's 33rd fleet word is kept): F10 stores them into `p` when
// valid (nothing is saved). 1 when stored.
int agency_partition_screen(Personality& p);
// Agencies: 0, 2, 4, 8, 16 or 32. Fleets: 0 or a power of two from 2 to 512.
bool agency_count_valid(int count);
bool agency_fleets_valid(int fleets);

// "Band Split Information": the band of the settings. TAB on the two choice fields picks
// a band split; typed limits are checked when leaving. F10 stores and saves the band.
int band_split_screen();

// "Delete File": deletes a personality of the personality directory (the name starts as
// `name`). 1 when a file was deleted.
int delete_file_dialog(const std::string& name);
// The same dialog over the files of extension `ext` in directory `dir` (the set lists).
int delete_file_dialog_in(const std::string& name, const std::string& dir, const std::string& ext);

// "Personality Size": F1 measures the image sizes of `p` (QVRIO /RSIZE), F2 asks the
// connected radio (QVRIO /RINFO); both pass `p` as the temporary personality PCTMP001.
// The radio type and hardware version choices are stored in the settings. Returns 1.
int personality_size_screen(Personality& p);

// "Text Window": the dates and software revision of `p`'s header, and its six lines of
// user-defined text (edited in place). Returns 1.
int text_window_screen(Personality& p);
