// The tables of the tracking data forms, shared by the editor and its conversions.
#pragma once

struct FormDescriptor;

// Shows or hides the bandwidth labels and makes the narrow-bandwidth fields editable or
// locked (their texts emptied) after the form was loaded.
void tracking_form_narrow_show(bool shown);
// The index of the first field the editor starts in.
int tracking_form_first_field();
// True while the Tracking Data form itself (not a Power Level page) takes input.
bool tracking_form_taking_input();
void tracking_form_taking_input_set(bool on);
