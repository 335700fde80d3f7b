#!/usr/bin/env python3
"""Checks that the folders are the library stack docs/ARCHITECTURE.md lists.

Each library includes only its own headers and those of libraries below
it; another library's header is named by that library's folder
("tasks/task_manager.h") and lies in its include folder; a header named
without a folder is the including library's own, beside it. Tests,
benchmarks and tools are not libraries and may reach into any.

Usage: tools/check-layers.py  (from anywhere in the tree; exit 1 on a fault)
"""
import os
import re
import subprocess
import sys

ROOT = subprocess.check_output(
    ['git', 'rev-parse', '--show-toplevel'], text=True).strip()
MAP = os.path.join(ROOT, 'docs', 'ARCHITECTURE.md')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Headers the build writes, each its library's: (library folder, name).
GENERATED = {'core/version.h': 'core', 'browser/browser_identity.h': 'browser'}
# The engine's C boundary keeps the name its outside callers use.
ENGINE_BOUNDARY = 'clipcore.h'


def stack():
    """The library folders, bottom-up, from the map's table."""
    text = open(MAP, encoding='utf-8').read()
    section = text.split('## Libraries, bottom-up', 1)[1]
    folders = []
    for line in section.splitlines():
        cells = [c.strip() for c in line.split('|')]
        if len(cells) > 3 and cells[2].startswith('`') and cells[2] != '`folder`':
            folder = cells[2].strip('`').rstrip('/')
            if folder not in folders:  # a program beside its library
                folders.append(folder)
        elif folders and not line.startswith('|'):
            break
    return folders


def prefix_of(folder):
    return 'window/base' if folder == 'src/window/base' else folder


def library_of(path, folders):
    owners = [f for f in folders if path.startswith(f + '/')]
    return max(owners, key=len) if owners else None


def faults_in(path, own, folders, rank):
    faults = []
    text = open(os.path.join(ROOT, path), encoding='utf-8',
                errors='replace').read()
    by_prefix = {prefix_of(f): f for f in folders}
    for included in INCLUDE.findall(text):
        if included in GENERATED:
            lib = GENERATED[included]
        elif included == ENGINE_BOUNDARY:
            lib = 'engine'
        elif '/' not in included:
            beside = os.path.join(ROOT, os.path.dirname(path), included)
            if not os.path.exists(beside):
                faults.append(f'{path}: "{included}" is no header of its own')
            continue
        else:
            prefix = next((p for p in sorted(by_prefix, key=len, reverse=True)
                           if included.startswith(p + '/')), None)
            if prefix is None:
                faults.append(f'{path}: "{included}" names no library')
                continue
            lib = by_prefix[prefix]
            if lib != 'src/window/base':
                public = os.path.join(ROOT, lib, 'include', included)
                if not os.path.exists(public):
                    faults.append(f'{path}: "{included}" is not among '
                                  f'{lib}/include')
        if rank[lib] > rank[own]:
            faults.append(f'{path}: "{included}" is of {lib}, above {own}')
    return faults


def main():
    folders = stack()
    rank = {f: i for i, f in enumerate(folders)}
    files = subprocess.check_output(['git', 'ls-files'], cwd=ROOT,
                                    text=True).split('\n')
    faults = []
    for path in files:
        if not re.search(r'\.(h|cpp|c|mm)$', path):
            continue
        own = library_of(path, folders)
        if own is not None:
            faults += faults_in(path, own, folders, rank)
    for fault in faults:
        print(fault)
    if not faults:
        print(f'{len(folders)} libraries in stack order: ' + ' < '.join(folders))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
