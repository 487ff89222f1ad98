"""Shared fixtures: the sample data of zevsample, and pictures read back."""
import os
import subprocess

import numpy as np
import pytest


@pytest.fixture(scope="session")
def sample_prefix(tmp_path_factory):
    """The prefix of the sample map folders; the drive test, sites and field
    descriptions lie beside them as <prefix>drivetest.txt and so on."""
    folder = tmp_path_factory.mktemp("sample")
    done = subprocess.run([os.environ["ZEVSAMPLE"], str(folder)], check=True, capture_output=True, text=True)
    return done.stdout.strip()


def read_bmp24(path):
    """A 24-bit bottom-up Windows bitmap as a (height, width, 3) RGB array."""
    data = np.fromfile(path, dtype=np.uint8)
    header = data[:54].view(np.uint8)
    offset, width, height, bits = (int(np.frombuffer(header[at:at + size].tobytes(), dtype=f"<u{size}")[0])
                                   for at, size in ((10, 4), (18, 4), (22, 4), (28, 2)))
    assert bytes(header[:2]) == b"BM" and bits == 24
    stride = (width * 3 + 3) // 4 * 4
    rows = data[offset:offset + stride * height].reshape(height, stride)[::-1, :width * 3]
    return rows.reshape(height, width, 3)[:, :, ::-1]
