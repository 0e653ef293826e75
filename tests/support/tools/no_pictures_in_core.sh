#!/bin/sh
# The picture tables live in the resources library only: the core library defines
# none of their symbols, the resources library defines all five sets.
# Usage: no_pictures_in_core.sh CORE_LIBRARY RESOURCES_LIBRARY
set -u
core=$1
resources=$2
pictures='myXpm_(Main|ButtonBar|TwoState|ConfigPages|Monitor)'
found=$(nm -C --defined-only "$core" 2>/dev/null | grep -E "$pictures|XPM|Images\.cpp")
if [ -n "$found" ]; then
  echo "picture data in the core library $core:"; echo "$found"; exit 1
fi
sets=$(nm -C --defined-only "$resources" | grep -cE " T $pictures\(int\)")
if [ "$sets" -ne 5 ]; then
  echo "the resources library $resources defines $sets of the 5 picture sets"; exit 1
fi
echo "no picture data in the core library; 5 sets in the resources library"
