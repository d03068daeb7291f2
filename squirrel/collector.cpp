// The cycle collector run by collectgarbage(): marks everything reachable from the VM's roots, then
// breaks the references held by every unreached collectable object so reference counting frees them.

#include <unordered_set>

#include "squirrel/vm.h"

namespace squirrel {

// Reclaims reference cycles that plain reference counting cannot free. collectGarbage marks every
// object reachable from the roots of each machine in liveVms. It lists an object's outgoing Values
// through forEachChild and keeps objects still to visit on an explicit stack. It then walks the
// circular list that starts at gcListHead, clearing the marks of reached objects and gathering the
// others. Each gathered object not already freed is emptied by breakReferences, so the counts of
// what it held fall and the cycle comes apart. Every mark is zero again on return, because the
// next marking treats a set mark as already visited.
Object* gcListHead();
void logFreedCollectables(std::unordered_set<const Object*>* log);

namespace {

// Calls visit on each Value the object holds directly, including non-object Values, which the
// visitor must ignore; types with no case have nothing to visit. A table is scanned over its full
// capacity, so unused nodes are passed too.
template <typename F>
void forEachChild(Object* o, F&& visit) {
    switch (o->type) {
        case Type::Table: {
            auto* t = static_cast<TableObject*>(o);
            for (uint32_t k = 0; k < t->capacity; ++k) {
                visit(t->nodes[k].key);
                visit(t->nodes[k].value);
            }
            visit(t->delegate);
            break;
        }
        case Type::Array:
            for (const Value& v : static_cast<ArrayObject*>(o)->items) visit(v);
            break;
        case Type::Closure: {
            auto* c = static_cast<ClosureObject*>(o);
            visit(c->protoRef);
            for (const Value& v : c->outers) visit(v);
            for (const Value& v : c->defaults) visit(v);
            visit(c->env);
            visit(c->ownerClass);
            break;
        }
        case Type::FuncProto: {
            auto* p = static_cast<FuncProto*>(o);
            for (const Value& v : p->constants) visit(v);
            for (const Value& v : p->protos) visit(v);
            break;
        }
        case Type::NativeClosure: {
            auto* n = static_cast<NativeClosureObject*>(o);
            for (const Value& v : n->outers) visit(v);
            visit(n->env);
            break;
        }
        case Type::Class: {
            auto* c = static_cast<ClassObject*>(o);
            visit(c->base);
            visit(c->memberIndexRef);
            for (const ClassMember& m : c->members) {
                visit(m.value);
                visit(m.attributes);
            }
            visit(c->attributes);
            visit(c->constructor);
            for (const Value& v : c->fieldDefaults) visit(v);
            for (const Value& v : c->metamethods) visit(v);
            break;
        }
        case Type::Instance: {
            auto* inst = static_cast<InstanceObject*>(o);
            visit(inst->klass);
            for (uint32_t k = 0; k < inst->fieldCount; ++k) visit(inst->fields()[k]);
            break;
        }
        case Type::Generator: {
            auto* g = static_cast<GeneratorObject*>(o);
            visit(g->closure);
            for (const Value& v : g->registers) visit(v);
            for (const Value& v : g->varargs) visit(v);
            break;
        }
        case Type::Thread: {
            auto* t = static_cast<Thread*>(o);
            // A thread's stack is read only below the smaller of highWater and stackSize;
            // breakReferences clears exactly the same range.
            for (int32_t k = 0; k < t->highWater && k < t->stackSize; ++k) visit(t->stack[k]);
            for (const Value& v : t->varargs) visit(v);
            visit(t->function);
            visit(t->transfer);
            break;
        }
        case Type::UserData:
            visit(static_cast<UserDataObject*>(o)->delegate);
            break;
        default:
            break;
    }
}

// Drops the object's references to other objects so reference counting can reclaim the cycle; the
// object itself stays allocated until the caller's release. Vectors are first moved into locals,
// which leaves the member empty. Their Values are released when the local dies at the end of the
// case, so any frees that this triggers already find this object emptied.
void breakReferences(Object* o) {
    switch (o->type) {
        case Type::Table: {
            auto* t = static_cast<TableObject*>(o);
            t->clear();
            t->delegate.setNull();
            break;
        }
        case Type::Array: {
            std::vector<Value> items = std::move(static_cast<ArrayObject*>(o)->items);
            items.clear();
            break;
        }
        case Type::Closure: {
            auto* c = static_cast<ClosureObject*>(o);
            std::vector<Value> outers = std::move(c->outers), defaults = std::move(c->defaults);
            c->env.setNull();
            c->ownerClass.setNull();
            break;
        }
        case Type::NativeClosure: {
            auto* n = static_cast<NativeClosureObject*>(o);
            std::vector<Value> outers = std::move(n->outers);
            n->env.setNull();
            break;
        }
        case Type::Class: {
            auto* c = static_cast<ClassObject*>(o);
            std::vector<ClassMember> members = std::move(c->members);
            std::vector<Value> defaults = std::move(c->fieldDefaults), metas = std::move(c->metamethods);
            c->memberIndex->clear();
            c->memberNames.clear();
            c->base.setNull();
            c->attributes.setNull();
            c->constructor.setNull();
            break;
        }
        case Type::Instance: {
            auto* inst = static_cast<InstanceObject*>(o);
            for (uint32_t k = 0; k < inst->fieldCount; ++k) inst->fields()[k].setNull();
            inst->klass.setNull();
            break;
        }
        case Type::Generator: {
            auto* g = static_cast<GeneratorObject*>(o);
            std::vector<Value> regs = std::move(g->registers), va = std::move(g->varargs);
            g->closure.setNull();
            // Set to Dead because its registers and closure are now gone.
            g->state = GeneratorObject::Dead;
            break;
        }
        case Type::Thread: {
            auto* t = static_cast<Thread*>(o);
            for (int32_t k = 0; k < t->highWater && k < t->stackSize; ++k) t->stack[k].setNull();
            t->frames.clear();
            t->traps.clear();
            std::vector<Value> va = std::move(t->varargs);
            t->function.setNull();
            t->transfer.setNull();
            break;
        }
        case Type::UserData:
            static_cast<UserDataObject*>(o)->delegate.setNull();
            break;
        default:
            break;
    }
}

}  // namespace

namespace {

// A function-local static, so the list exists before the first registerVm call whatever the order
// of static initialisation.
std::vector<Vm*>& liveVms() {
    static std::vector<Vm*> vms;
    return vms;
}

}  // namespace

// Makes the machine's roots part of every collection; it must be unregistered before it is
// destroyed, since collectGarbage dereferences each entry.
void registerVm(Vm* vm) {
    liveVms().push_back(vm);
}
// Removes every occurrence of the pointer; a pointer not in the list leaves it as it is.
void unregisterVm(Vm* vm) {
    std::erase(liveVms(), vm);
}

// Returns the number of unreached objects it broke up. Roots are taken from every registered
// machine, not only the one passed in.
int32_t collectGarbage(Vm&) {
    std::vector<Object*> pending;
    std::vector<Object*> markedUntracked;
    // A set mark ends the visit, which stops marking from looping around a cycle. An object whose
    // gcNext is null is not on the collectable list, so the sweep would never clear its mark;
    // markedUntracked remembers it for that.
    auto mark = [&](const Value& v) {
        if (!v.isObject() || v.o->gcMark) return;
        v.o->gcMark = 1;
        if (!v.o->gcNext) markedUntracked.push_back(v.o);
        pending.push_back(v.o);
    };
    // Every live machine's roots count: the list of collectable objects is shared by all of them.
    for (Vm* vm : liveVms()) {
        mark(vm->rootTable);
        mark(vm->constTable);
        mark(vm->registry);
        mark(vm->errorHandler);
        mark(vm->debugHook);
        mark(vm->mainThread);
        mark(vm->lastErrorValue);
        for (const Value& d : vm->defaultDelegates) mark(d);
        if (vm->current) mark(Value(static_cast<Object*>(vm->current)));
    }
    // Marking uses an explicit stack, so long chains of nested objects cost heap memory rather
    // than native recursion depth.
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        forEachChild(o, mark);
    }
    std::vector<Object*> garbage;
    Object* head = gcListHead();
    // head is a sentinel of the circular list and is itself skipped. Reached objects have their
    // mark cleared for the next collection; unreached ones are gathered in list order.
    for (Object* o = head->gcNext; o != head; o = o->gcNext) {
        if (o->gcMark)
            o->gcMark = 0;
        else
            garbage.push_back(o);
    }
    for (Object* o : markedUntracked) o->gcMark = 0;
    // As the original: the unreached objects are finished one by one, newest first, and counted; one that
    // an earlier one's finishing has freed (its last references gone) is neither finished nor counted.
    std::unordered_set<const Object*> freed;
    // The set is handed over before any object is broken up and withdrawn with nullptr before it
    // goes out of scope; the loop skips any object found in it.
    logFreedCollectables(&freed);
    int32_t count = 0;
    for (Object* o : garbage) {
        if (freed.count(o)) continue;
        ++count;
        // The extra reference keeps o allocated while its own references are dropped, even when a
        // dropped Value held the last other reference to it; release then frees it if nothing else
        // refers to it.
        retain(o);
        breakReferences(o);
        release(o);
    }
    logFreedCollectables(nullptr);
    return count;
}

}  // namespace squirrel
