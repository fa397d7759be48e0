/*
 * Runs a radio session over run.link, the one link these functions share, and shows progress while
 * data moves. Opening goes through link_open, radio_connect, radio_status_check and
 * radio_facts_take in that order, since the facts are copied from the link's radio blocks once the
 * status check has passed. The steps return 1 to go on and 0 to stop, and radio_session_open then
 * closes the link itself. The two progress callbacks write to the same screen cell but keep their
 * state in the caller's context, whose type must match the callback: a PercentProgress for one, a
 * uint32_t counter for the other.
 */
#include "radio/io/session.h"

#include <cstdio>

#include "platform/video.h"
#include "radio/io/radio_code.h"
#include "radio/link/link_open.h"
#include "radio/link/link_status.h"
#include "radio/link/link_workdir.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {
constexpr uint16_t SESSION_PACKET_SIZE = 256;
}  // namespace

void link_status_show(LinkStatus s) {
  radio_io_message(MSG_WAIT, link_status_message(s));
}

void radio_facts_take(QvrioRun& run) {
  const RadioBlocks& b = run.link.radio;
  run.radio.radio_type = radio_type(b);
  run.radio.code_group = radio_code_group(b);
  run.radio.code_type_letter = radio_code_type(b);
  run.radio.code_revision = radio_code_revision(b);
  run.radio.rom_generation = radio_rom_generation(b);
  run.radio.band_split_code = radio_band_split(b);
  run.radio.flash_size_code = radio_flash_size_code(b);
}

int radio_session_open(QvrioRun& run) {
  radio_io_message(MSG_STANDBY, "Checking Radio Status", "loading Ram Boot Loader");
  link_verbose_set(run.link, false);
  // The setting holds the port as a digit character, so '2' becomes 2.
  const int com = run.settings.u8(settings_field::COM_PORT) - '0';
  const LinkStatus s = link_open(run.link, com, SESSION_PACKET_SIZE, 0, run.cl.options.dtr_on != 0);
  if (!link_status_ok(s)) {
    link_status_show(s);
    radio_io_message(MSG_WAIT, "Error: Initializing Communications  ",
                     "       Aborting Radio Initialization");
    // The link is closed after a failed open too, so a caller that gets 0 has nothing to close.
    link_close(run.link);
    return 0;
  }
  link_verbose_set(run.link, false);
  if (radio_connect(run, 0) && radio_status_check(run)) {
    radio_facts_take(run);
    return 1;
  }
  link_close(run.link);
  return 0;
}

void radio_session_close(QvrioRun& run) {
  link_close(run.link);
}

int radio_connect(QvrioRun& run, uint32_t baud) {
  Link& link = run.link;
  LinkStatus s = link_connect(link, baud);
  // A pending status is separate from the returned one. It is cleared before the retry, so
  // whatever is pending afterwards comes from the second attempt.
  if (link.pending_status) {
    // No usable RAM boot loader was found: try again with the radio code directory.
    link.pending_status = 0;
    namespace f = settings_field;
    s = link_connect(link, baud, run.settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH));
  }
  if (!link_status_ok(s)) {
    link_status_show(s);
    radio_io_message(MSG_WAIT, "Error: Initializing Radio Communication",
                     "       Aborting Radio Initialization.  ");
    return 0;
  }
  // Still pending after a successful connect: it is shown as a notice and cleared, and the
  // connection counts as good.
  if (link.pending_status) {
    link_status_show(link.pending_status);
    link.pending_status = 0;
  }
  return 1;
}

int radio_status_check(QvrioRun& run) {
  radio_io_message(MSG_STANDBY, "Reading Radio Status");
  const LinkStatus s = radio_status_read(run.link);
  // The type is taken even when the status read failed, because it decides which way the failure
  // is handled: types 0x60 and 0x61 stop here and are never offered the special code.
  const int type = radio_type(run.link.radio);
  if (type == 0x60 || type == 0x61) {
    if (!link_status_ok(s)) {
      radio_io_message(MSG_WAIT, "Error: Reading Flash Code.");
      return 0;
    }
    return 1;
  }
  if (link_status_ok(s)) return 1;
  // A radio whose status cannot be read may get the special radio code, but only in a
  // write process and only when the operator answers Y; otherwise the process stops here
  // with the link's status.
  if (!special_code_offered(run)) {
    link_status_show(s);
    radio_io_message(MSG_WAIT, "Error: Reading Radio Status ");
    return 0;
  }
  // The operator was asked to recycle the radio's power, so the connection is made anew before the
  // information is read and the code written. The status is then read again, as the first read
  // failed.
  if (!radio_connect(run, 0) || !radio_info_step(run) || !special_code_flash(run)) return 0;
  const LinkStatus again = radio_status_read(run.link);
  if (!link_status_ok(again)) {
    link_status_show(again);
    radio_io_message(MSG_WAIT, "Error: Reading Radio Status ");
    return 0;
  }
  return 1;
}

int special_code_offered(QvrioRun& run) {
  const int process = run.cl.process;
  if (process != PROCESS_WSC && process != PROCESS_WNC) return 0;
  // Nobody can consent to a question that is not shown.
  if (!run.cl.options.messages_shown) return 0;
  radio_io_message(MSG_CHOICE, "Error: Reading Flash Code. Recycle radio power",
                   "       to program Special Radio Code to radio ");
  return message_yes_no() == 'Y' ? 1 : 0;
}

int radio_info_step(QvrioRun& run) {
  radio_io_message(MSG_STANDBY, "Reading Radio information");
  const LinkStatus s = radio_info_read(run.link);
  if (!link_status_ok(s)) {
    link_status_show(s);
    radio_io_message(MSG_WAIT, "Error: Reading Radio Information   ",
                     "       Aborting Radio Communication");
    return 0;
  }
  return 1;
}

void radio_run_code(QvrioRun& run) {
  if (!run.cl.options.jump_to_code) return;
  const uint8_t cmd = RADIO_CMD_RUN_CODE;
  link_send_command(run.link, run.link.address, &cmd, 1);
}

uint32_t progress_percent_value(const LinkProgress& p) {
  if (p.expected_total == 0) return 0;
  // Widened to 64 bits because transferred * 100 would overflow 32 bits above 42,949,672 bytes.
  // The division rounds down: 5120 of 6144 gives 83.
  return static_cast<uint32_t>(static_cast<uint64_t>(p.transferred) * 100u / p.expected_total);
}

namespace {

// After an acknowledged frame the bytes acknowledged are those read into the ring less
// those still waiting in it (the first chunk's command header makes this count a few
// bytes short, never over).
void acknowledged_take(const Link& link, const char* text, PercentProgress& p) {
  if (!text || (text[0] != '%' && text[0] != '\\')) return;  // only an ACK moves it
  const uint32_t waiting = link.sender.remaining;
  const uint32_t read = link.progress.transferred;
  // With 5120 bytes read and 4864 still waiting, 256 are acknowledged. The test keeps the unsigned
  // subtraction from wrapping when more is waiting than was read.
  const uint32_t acked = read > waiting ? read - waiting : 0;
  // Only ever raised, so the percentage shown never runs backwards.
  if (acked > p.acknowledged) p.acknowledged = acked;
}

// The box's words without the blanks that leave room for the number.
std::string_view words_trimmed(std::string_view w) {
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  return w;
}

}  // namespace

void progress_percent(Link& link, const char* text, void* context) {
  auto* p = static_cast<PercentProgress*>(context);
  uint32_t percent = 0;
  if (p) {
    acknowledged_take(link, text, *p);
    // Works on a copy, so the link's own transfer count stays as it is.
    LinkProgress acked = link.progress;
    acked.transferred = p->acknowledged;
    percent = progress_percent_value(acked);
  }
  if (video_backend().interactive()) {
    char cell[16];
    // Left aligned and padded to three characters, so a shorter number overwrites all of a longer
    // one.
    std::snprintf(cell, sizeof cell, "%-3u", static_cast<unsigned>(percent));
    screen_write_string(cell, 0x0E, 12, 63);
    return;
  }
  if (!p || !qvrio_run().cl.options.messages_shown) return;
  const std::string_view words = words_trimmed(p->words);
  // One call can pass several marks: from 20 to 60 percent it prints 25 and 50 and leaves quarters
  // at 2. The count in the context keeps a mark from being printed twice.
  while (p->quarters < 4 && static_cast<uint32_t>(p->quarters + 1) * 25 <= percent) {
    ++p->quarters;
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "%.*s %d\n", static_cast<int>(words.size()), words.data(),
                 p->quarters * 25);
  }
  std::fflush(stderr);
}

void progress_console_start(Link& link, const char*, void* context) {
  // The count goes where the message box's first line leaves room for it.
  auto* count = static_cast<uint32_t*>(context);
  char text[16];
  if (link.progress.expected_total != 0) {
    std::snprintf(text, sizeof text, "%-4u",
                  static_cast<unsigned>(progress_percent_value(link.progress)));
  } else {
    // With no known total this counts calls in the caller's counter, showing the value before the
    // increment, so a counter starting at 0 shows 0 first. Without a counter the link's packet
    // count is shown.
    std::snprintf(text, sizeof text, "%-4u",
                  static_cast<unsigned>(count ? (*count)++ : link.progress.packets));
  }
  screen_write_string(text, 0x0E, 12, 63);
}

void radio_io_kept_notice(const std::string& path) {
  message_box(MSG_WAIT, LINK_KEPT_TEXT, path);
}
