// The server's own table of attached clients, by slot of the common block: the channel it
// created and mapped, and the thread and process it accepted. Any client can write the common
// block, so the server reads and acts on this table alone; the block's list and server words
// are only published from it for the clients to read.
#pragma once

#include "zym_protocol.h"

struct ZymServerClient {
  HANDLE mapping = nullptr;        // the channel mapping the server created
  ZYM_CHANNEL* channel = nullptr;  // the server's view of it; null while the slot is free
  DWORD thread_id = 0;
  DWORD process_id = 0;
  DWORD attach_order = 0;  // larger is newer
};

// The server's entry for the record at `offset`, or null when the offset names no slot or the
// server holds no channel there.
ZymServerClient* zym_held_client(DWORD offset);
ZYM_CHANNEL* zym_held_channel(DWORD offset);
// The first slot the server holds nothing in, or -1.
int zym_free_client_slot();
// The slot held for a thread, or -1.
int zym_held_slot_of_thread(DWORD thread_id);
bool zym_holds_any_client();
// Takes the slot as the newest client.
void zym_hold_client(int slot, HANDLE mapping, ZYM_CHANNEL* channel, DWORD thread_id,
                     DWORD process_id);
// Clears the slot's entry; closing what it names is the caller's part.
void zym_forget_client(int slot);
// The held slots, newest first; their number.
int zym_held_slots_newest_first(int (&slots)[ZYM_MAX_CLIENTS]);
// Writes the client list, the slot bytes and each held record's server words into the block
// from the table; records the server does not hold leave the list.
void zym_publish_clients(ZYM_COMMON_BLOCK* block);
