#pragma once

// Why a recording did not play: the device has no sound output, or the
// recording (its address, stream or bytes) cannot be played.
enum class PlaybackFailure { NoOutput, Unplayable };
